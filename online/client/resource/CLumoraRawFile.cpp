/*
 * Opens, reads, writes and seeks one C file at a time. Both open calls differ only in the prefix
 * they hand to openBelow, which also records why an open failed. While no file is open, the other
 * calls return 0 instead of touching the null handle.
 */
#include "client/resource/CLumoraRawFile.h"

#include <cerrno>
#include <string>

char g_lmoResourcePath[kLumoraPathSize];
char g_lmoSavePath[kLumoraPathSize];

namespace lumora {

bool CLumoraRawFile::openBelow(const char* prefix, const char* name, int mode)
{
    // Releases a file still open from an earlier call, so the object can be reused.
    Close();
    const char* cMode = nullptr;
    // Writing wins over appending and reading when modes are combined, and it empties an existing
    // file. A mode with none of these bits falls through to reading.
    if (mode & (kLumoraFileWrite | 4))
        cMode = "wb";
    else if (mode & kLumoraFileAppend)
        cMode = "ab";
    m_openError = vuz::io::SFileOpenError();
    if (!name) {
        m_openError.error = ENOENT;
        return false;
    }
    // No separator is inserted, so a non-empty prefix has to end with its own.
    const std::string path = std::string(prefix) + name;
    if (!cMode) {
        // Only a regular file is read: a folder is not an empty pack.
        m_file = vuz::io::openReadableFile(path.c_str(), nullptr, &m_openError);
        return m_file != nullptr;
    }
    m_file = std::fopen(path.c_str(), cMode);
    if (!m_file)
        m_openError.error = errno;
    return m_file != nullptr;
}

bool CLumoraRawFile::Open(const char* name, int mode) { return openBelow(g_lmoResourcePath, name, mode); }

bool CLumoraRawFile::OpenMacOtherPath(const char* name, int mode) { return openBelow(g_lmoSavePath, name, mode); }

int CLumoraRawFile::Read(void* buffer, unsigned count)
{
    if (!m_file)
        return 0;
    return static_cast<int>(std::fread(buffer, 1, count, m_file));
}

int CLumoraRawFile::Write(const void* buffer, unsigned count)
{
    if (!m_file)
        return 0;
    return static_cast<int>(std::fwrite(buffer, 1, count, m_file));
}

int CLumoraRawFile::GetPosition() { return m_file ? static_cast<int>(std::ftell(m_file)) : 0; }

int CLumoraRawFile::GetLength()
{
    if (!m_file)
        return 0;
    // The length is found by moving to the end, so the position is saved here and put back
    // afterwards for the next read or write.
    const long position = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_END);
    const long length = std::ftell(m_file);
    std::fseek(m_file, position, SEEK_SET);
    return static_cast<int>(length);
}

int CLumoraRawFile::Seek(int offset, int whence)
{
    // Maps 0, 1 and 2 to the C library's own constants, whose values the standard does not fix.
    static const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!m_file || whence < 0 || whence > 2)
        return 0;
    return std::fseek(m_file, offset, origins[whence]) == 0 ? 1 : 0;
}

void CLumoraRawFile::Close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

} // namespace lumora
