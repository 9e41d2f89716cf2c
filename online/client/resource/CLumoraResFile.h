#pragma once

// The reader of one resource pack: a directory of name hashes, sorted as
// unsigned numbers, with the file offset of each record; the entry after the
// last one holds where the last record ends. A record is its unpacked size
// (u32) and its data, stored (mode 0) or a zlib stream (mode 1); mode 2
// records are skipped.

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {

class CLumoraFileStream;

class CLumoraResFile
{
public:
    struct Entry
    {
        std::uint32_t hash;
        std::uint32_t offset;
    };

    enum Mode { MODE_STORED = 0, MODE_ZLIB = 1, MODE_SKIPPED = 2 };

    // No record unpacks to more than this: a larger size is a broken record.
    static constexpr int MAX_RECORD_SIZE = 32 * 1024 * 1024;

    CLumoraResFile() : m_count(0), m_stream(nullptr), m_mode(0), m_fileLength(0) {}
    virtual ~CLumoraResFile() { Close(); }

    // False when the file does not open or its count or directory does not
    // fit. A pack that is there but damaged is named by its fault; one that
    // does not open is not damaged (its records may stand beside it), and
    // GetOpenFailure says why.
    bool Open(const char* name);
    void Close();

    // Why the pack that was opened last is damaged, as "pack: what"; empty
    // while nothing is known to be wrong (a missing pack is not damaged).
    // Open finds a damaged header or directory; a record that cannot be read
    // is noted by whoever read it. The first fault is kept until the next Open.
    const std::string& GetFault() const { return m_fault; }
    // The name given to the last Open.
    const std::string& GetName() const { return m_name; }
    // Why the last Open found no file to read: "missing", "permission
    // denied", "a folder", ... Empty when the file opened, damaged or not.
    const std::string& GetOpenFailure() const { return m_openFailure; }
    void NoteFault(const std::string& what);
    // Whether the directory lists the name, whether or not its record can be read.
    bool ListsRecord(const char* name) const;

    static bool ComputeHash(const char* name, std::uint32_t& hash);
    // The entry of the name's hash whose record lies whole in the file, or null.
    const Entry* FindRecord(const char* name) const;
    int GetRecordPackedSize(const Entry* entry) const;
    // The unpacked size stored with the record; -1 when it cannot be read
    // or exceeds MAX_RECORD_SIZE.
    int GetRecordSize(const Entry* entry);
    // 0 when the record was read (or, as stored records too long for the
    // destination and skipped records are, left out); -1 when it could not
    // be read or inflated to its stored size.
    int ReadRecord(const Entry* entry, void* destination, unsigned destinationLength);

    int GetCount() const { return m_count; }
    // Directory entry i (0..count - 1), or null.
    const Entry* GetEntry(int index) const { return index >= 0 && index < m_count ? &m_directory[index] : nullptr; }
    int GetMode() const { return m_mode; }

    CLumoraResFile(const CLumoraResFile&) = delete;
    CLumoraResFile& operator=(const CLumoraResFile&) = delete;

private:
    const Entry* search(std::uint32_t hash) const;
    bool recordFits(const Entry* entry) const;
    // What is wrong with the directory just read, or null.
    const char* directoryFault() const;
    bool readAt(std::uint32_t offset, std::vector<unsigned char>& data, int count);

    int m_count;
    std::vector<Entry> m_directory;
    CLumoraFileStream* m_stream;
    int m_mode;
    std::int64_t m_fileLength;
    std::string m_name;
    std::string m_fault;
    std::string m_openFailure;
};

} // namespace lumora
