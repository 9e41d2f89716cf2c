/*
 * Reads a whole file into a heap buffer the package owns; pointers from GetData are valid only
 * until the next Load or Release.
 */
#include "common/files/BinaryPackage.h"

#include "common/base/GameAssert.h"
#include "common/files/GameFileSystem.h"
#include "io/IReadFile.h"

#include <cstring>

BinaryPackage::BinaryPackage(const char* name)
    : m_name(name ? name : ""), m_size(0), m_allocatedLength(0), m_data(nullptr)
{
}

bool BinaryPackage::Load()
{
    // Loading again frees the old buffer first, and a failed load leaves the package empty.
    Release();
    vuz::io::IFileSystem* fileSystem = GetGameFileSystem();
    vuz::io::IReadFile* file = fileSystem ? fileSystem->createAndOpenFile(m_name.c_str()) : nullptr;
    if (!file) {
        GAME_ASSERT(!"Binary package not found.");
        return false;
    }

    const vuz::s32 size = file->getSize();
    m_size = size > 0 ? size : 0;
    // Rounded up to a multiple of four: 5 becomes 8, 8 stays 8.
    m_allocatedLength = (m_size + 3) & ~3;
    m_data = new char[static_cast<std::size_t>(m_allocatedLength)];
    if (m_data) {
        // Padding after the file's bytes reads as zero.
        std::memset(m_data, 0, static_cast<std::size_t>(m_allocatedLength));
        file->read(m_data, static_cast<vuz::u32>(m_size));
    }
    file->drop();
    return true;
}

void BinaryPackage::Release()
{
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    m_allocatedLength = 0;
}
