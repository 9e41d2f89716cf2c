#include "common/files/CFileStream.h"

#include "common/base/GameAssert.h"
#include "common/files/GameFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

CFileStream::CFileStream() : m_reserved0(0), m_reservedArea(), m_buffer(nullptr), m_length(0), m_reserved() {}

void CFileStream::Clean()
{
    m_length = 0;
    delete[] m_buffer;
    m_buffer = nullptr;
}

bool CFileStream::RequestRead(const char* name)
{
    vuz::io::IFileSystem* fileSystem = GetGameFileSystem();
    vuz::io::IReadFile* file = fileSystem ? fileSystem->createAndOpenFile(name) : nullptr;
    if (!file)
        return false;

    const vuz::s32 size = file->getSize();
    m_length = size > 0 ? static_cast<std::uint32_t>(size) : 0;
    delete[] m_buffer;
    // Zero-filled by the allocator, so the rounding bytes read as 0.
    m_buffer = new char[(static_cast<std::size_t>(m_length) + 3) & ~static_cast<std::size_t>(3)];
    const vuz::s32 count = m_buffer ? file->read(m_buffer, m_length) : 0;
    file->drop();
    return count > 0 && static_cast<std::uint32_t>(count) == m_length;
}

namespace {

// Whether the named disk file holds exactly this many bytes: the last bytes
// reach the disk only when the file is closed, and a full disk fails there.
bool HasSize(const std::string& name, std::size_t size)
{
    std::error_code error;
    const std::uintmax_t onDisk = std::filesystem::file_size(name, error);
    return !error && onDisk == size;
}

} // namespace

bool CFileStream::RequestWrite(const char* name, void* data, size_t size)
{
    GAME_ASSERT(data != __null);
    vuz::io::IFileSystem* fileSystem = GetGameFileSystem();
    if (!fileSystem || !name || size > static_cast<size_t>(INT32_MAX))
        return false;

    const std::string temporary = std::string(name) + ".tmp";
    vuz::io::IWriteFile* file = fileSystem->createAndWriteFile(temporary.c_str(), false);
    if (!file)
        return false;
    const vuz::s32 written = file->write(data, static_cast<vuz::u32>(size));
    file->drop();

    if (static_cast<size_t>(written) != size || !HasSize(temporary, size)
        || std::rename(temporary.c_str(), name) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool CFileStream::Exist(const char* name)
{
    vuz::io::IFileSystem* fileSystem = GetGameFileSystem();
    return fileSystem && fileSystem->existFile(name);
}
