#pragma once

// Moves whole files between storage and memory through the engine file
// system. The buffer it reads stays its own until a CMemoryStream attaches it.

#include "io/FileSizeLimit.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CFileStream
{
public:
    CFileStream();
    ~CFileStream() { Clean(); }

    // Frees the buffer; length 0.
    void Clean();

    // Reads the whole file into a new buffer rounded up to a multiple of 4
    // bytes, the extra bytes 0, when it holds at most limit.most bytes. A
    // file that cannot be opened or is larger leaves the previous buffer; an
    // empty or short file gives false. Why it gives false goes to why.
    bool RequestRead(const char* name, const vuz::io::SFileSizeLimit& limit, std::string* why = nullptr);

    // Stores the bytes under the name, durably: a failed write leaves the
    // old file as it was, and a power cut leaves the old file or the new one
    // (vuz::io::replaceFileDurably: through a link the file it names, a
    // read-only file refused). Why it gives false goes to why.
    static bool RequestWrite(const char* name, void* data, size_t size, std::string* why = nullptr);

    static bool Exist(const char* name);

    // Why the game's file system gives no file of that name, in a few words
    // ("missing", "permission denied", "a folder", "too large: ..."); empty
    // when it opens, whatever its bytes hold.
    static std::string OpenFault(const char* name);

    const char* GetData() const { return m_buffer; }
    std::uint32_t GetLength() const { return m_length; }

    CFileStream(const CFileStream&) = delete;
    CFileStream& operator=(const CFileStream&) = delete;

private:
    friend class CMemoryStream;

    std::uint32_t m_reserved0;
    std::uint8_t m_reservedArea[32];
    char* m_buffer;
    std::uint32_t m_length;
    std::uint32_t m_reserved[3];
};
