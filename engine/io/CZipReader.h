#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "io/CReadFile.h"
#include "io/IReadFile.h"

namespace vuz {
namespace io {

class IFileSystem;

// A ZIP local file header as it was read; decoded field by field.
struct SZIPFileHeader
{
    u32 signature = 0;
    u16 versionToExtract = 0;
    u16 generalBitFlag = 0;
    u16 compressionMethod = 0;
    u16 lastModFileTime = 0;
    u16 lastModFileDate = 0;
    u32 crc32 = 0;
    u32 compressedSize = 0;
    u32 uncompressedSize = 0;
    u16 fileNameLength = 0;
    u16 extraFieldLength = 0;
};

struct SZipFileEntry
{
    core::stringc fullName;
    core::stringc lookupName;
    core::stringc directory;
    s32 dataPosition = 0;
    SZIPFileHeader header;

    bool operator<(const SZipFileEntry& other) const { return lookupName < other.lookupName; }
    bool operator==(const SZipFileEntry& other) const { return lookupName == other.lookupName; }
};

// The stored entries of a ZIP archive, handed out as windows over the archive
// file; nothing is ever unpacked or copied.
class CZipReader : public virtual IReferenceCounted
{
public:
    CZipReader(IReadFile* file, bool foldCase, bool dropPaths);
    ~CZipReader() override;

    virtual IReadFile* openFile(const c8* name);
    IReadFile* openFile(s32 index);
    s32 findFile(const c8* name);

    s32 getFileCount() const { return static_cast<s32>(entries.size()); }
    const SZipFileEntry* getFileInfo(s32 index) const;

    // The name the archive was mounted from; empty for a folder archive.
    const c8* getArchiveFileName() const;

protected:
    bool scanLocalHeader();
    void extractFilename(SZipFileEntry* entry);
    void deletePathFromFilename(core::stringc& filename);

    IReadFile* File;
    bool foldCase;
    bool dropPaths;
    core::array<SZipFileEntry> entries;

private:
    // Entries whose local header lacks their sizes (a trailing data
    // descriptor, or Zip64 fields) are placed by the central directory.
    struct SCentralRecord
    {
        u32 localHeaderOffset;
        u32 compressedSize;
        bool operator<(const SCentralRecord& other) const { return localHeaderOffset < other.localHeaderOffset; }
    };

    bool findCentralRecord(s64 localHeaderOffset, u32& compressedSize, s64& nextHeader);
    void readCentralDirectory();

    core::array<SCentralRecord> centralRecords;
    s64 centralDirectoryStart;
    bool centralDirectoryRead;
};

// A disk file opened for a folder archive; it answers with the name it was
// asked for, not the path it was opened by.
class CUnzipReadFile : public CReadFile
{
public:
    CUnzipReadFile(const c8* realName, const c8* requestedName);
    const c8* getFileName() const override { return requestedName.c_str(); }

private:
    core::stringc requestedName;
};

// A folder on disk used as an archive.
class CUnZipReader : public CZipReader
{
public:
    CUnZipReader(IFileSystem* parent, const c8* basename, bool foldCase, bool dropPaths);

    IReadFile* openFile(const c8* name) override;
    // 1 when the name opens (a folder archive has no indices), else -1.
    s32 findFile(const c8* name);
    void buildDirectory() {}

    // Always ends in a separator.
    const core::stringc& getBasePath() const { return basePath; }

private:
    [[maybe_unused]] IFileSystem* fileSystem;
    core::stringc basePath;
};

} // namespace io
} // namespace vuz
