/*
 * Reads typed little-endian values from one open engine file. Open replaces the file held before
 * and records its size once; the reads and seeks share that file's position, and Close drops it.
 */
#include "common/files/FileStream.h"

#include "common/base/GameAssert.h"
#include "common/files/GameFileSystem.h"
#include "common/files/ReadFileValues.h"

bool FileStream::Open(const char* fileName)
{
    Close();
    vuz::io::IFileSystem* fileSystem = GetGameFileSystem();
    m_file = fileSystem ? fileSystem->createAndOpenFile(fileName) : nullptr;
    if (!m_file)
        GAME_ASSERT(!"FileStream: Open file failed. File not found.");
    m_size = m_file->getSize();
    return true;
}

// Clearing the pointer lets Close run again, from Open or the destructor, without a second drop.
// The size stays, so GetSize still gives the last file's.
void FileStream::Close()
{
    if (m_file)
        m_file->drop();
    m_file = nullptr;
}

vuz::s8 FileStream::ReadS8() { return static_cast<vuz::s8>(ReadFileValues::ReadLittleEndian(m_file, 1)); }

vuz::u8 FileStream::ReadU8() { return static_cast<vuz::u8>(ReadFileValues::ReadLittleEndian(m_file, 1)); }

vuz::s16 FileStream::ReadS16() { return static_cast<vuz::s16>(ReadFileValues::ReadLittleEndian(m_file, 2)); }

vuz::u16 FileStream::ReadU16() { return static_cast<vuz::u16>(ReadFileValues::ReadLittleEndian(m_file, 2)); }

vuz::s32 FileStream::ReadS32() { return static_cast<vuz::s32>(ReadFileValues::ReadLittleEndian(m_file, 4)); }

vuz::u32 FileStream::ReadU32() { return ReadFileValues::ReadLittleEndian(m_file, 4); }

vuz::f32 FileStream::ReadF32() { return ReadFileValues::ReadFloat(m_file); }

// In a 100-byte file, offset -4 with whence 2 goes to 96.
void FileStream::Seek(int offset, int whence) { ReadFileValues::Seek(m_file, offset, whence, m_size); }

int FileStream::Tell() { return ReadFileValues::Tell(m_file); }
