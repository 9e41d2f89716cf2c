/*
 * Loads a file whole into an owned heap buffer, and writes, probes and explains files through the
 * game file system. Only reading has state: RequestRead replaces m_buffer and m_length, which stay
 * until the next read, Clean or a takeover by CMemoryStream. The other requests are static and
 * touch no buffer.
 */
#include "common/files/CFileStream.h"

#include "common/base/GameAssert.h"
#include "common/files/GameFileSystem.h"
#include "io/IReadFile.h"
#include "io/DurableFile.h"

#include <cstdint>

CFileStream::CFileStream() : m_reserved0(0), m_reservedArea(), m_buffer(nullptr), m_length(0), m_reserved() {}

void CFileStream::Clean()
{
    m_length = 0;
    delete[] m_buffer;
    m_buffer = nullptr;
}

bool CFileStream::RequestRead(const char* name, const vuz::io::SFileSizeLimit& limit, std::string* why)
{
    vuz::io::IReadFile* file = vuz::io::openWithinLimit(GetGameFileSystem(), name, limit, why);
    if (!file)
        return false;

    const vuz::s32 size = file->getSize();
    m_length = size > 0 ? static_cast<std::uint32_t>(size) : 0;
    // The old buffer goes only now that the new file is open. A length of 5 then gets (5 + 3) & ~3
    // = 8 bytes.
    delete[] m_buffer;
    // Zero-filled by the allocator, so the rounding bytes read as 0.
    m_buffer = new char[(static_cast<std::size_t>(m_length) + 3) & ~static_cast<std::size_t>(3)];
    const vuz::s32 count = m_buffer ? file->read(m_buffer, m_length) : 0;
    file->drop();
    // An empty file gives count 0 and so fails. After a short read the buffer and the full length
    // stay, and only the result tells.
    const bool whole = count > 0 && static_cast<std::uint32_t>(count) == m_length;
    if (why)
        *why = whole ? "" : "empty or unreadable";
    return whole;
}

bool CFileStream::RequestWrite(const char* name, void* data, size_t size, std::string* why)
{
    GAME_ASSERT(data != __null);
    if (!GetGameFileSystem() || !name || size > static_cast<size_t>(INT32_MAX)) {
        if (why)
            *why = "no file system, no name or too many bytes";
        return false;
    }
    return vuz::io::replaceFileDurably(name, data, size, why);
}

std::string CFileStream::OpenFault(const char* name)
{
    vuz::io::IFileSystem* fileSystem = GetGameFileSystem();
    return fileSystem ? fileSystem->describeOpenFailure(name).c_str() : "no file system";
}

bool CFileStream::Exist(const char* name)
{
    vuz::io::IFileSystem* fileSystem = GetGameFileSystem();
    return fileSystem && fileSystem->existFile(name);
}
