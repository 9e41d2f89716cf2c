/*
 * Gives typed little-endian reads over a cached package by laying an engine memory file on the
 * package's own bytes. Open fetches the package and builds the file, the reads and seeks then move
 * that file's one position, and Close drops it. The package is held longer than the file, because
 * the file points into bytes it does not own.
 */
#include "common/files/BinaryPackageStream.h"

#include "common/base/GameAssert.h"
#include "common/files/BinaryPackageManager.h"
#include "common/files/GameFileSystem.h"
#include "common/files/ReadFileValues.h"

BinaryPackageStream::~BinaryPackageStream()
{
    // The file goes first because it reads from the package's bytes; letting the package go before
    // it could leave it pointing at freed memory.
    Close();
    m_package.reset();
}

bool BinaryPackageStream::Open(const char* name)
{
    Close();
    m_package = BinaryPackageManager::GetSingleton()->GetPackage(name);
    if (!m_package)
        GAME_ASSERT(!"BinaryPackageStream: Create stream from package failed. Package not found.");

    // The package keeps its bytes: the memory file must not free them. An
    // empty package has none (zero bytes allocate to null), yet a memory file
    // needs an address even for nothing.
    static char s_noBytes[1];
    char* bytes = m_package->GetData() ? m_package->GetData() : s_noBytes;
    vuz::io::IFileSystem* fileSystem = GetGameFileSystem();
    m_file = fileSystem ? fileSystem->createMemoryReadFile(bytes, m_package->GetSize(), m_package->GetName().c_str(),
                                                           false)
                        : nullptr;
    if (!m_file)
        GAME_ASSERT(!"BinaryPackageStream: create memory read file failed.");
    return true;
}

void BinaryPackageStream::Close()
{
    if (m_file)
        m_file->drop();
    m_file = nullptr;
}

vuz::s8 BinaryPackageStream::ReadS8() { return static_cast<vuz::s8>(ReadFileValues::ReadLittleEndian(m_file, 1)); }

vuz::u8 BinaryPackageStream::ReadU8() { return static_cast<vuz::u8>(ReadFileValues::ReadLittleEndian(m_file, 1)); }

// The two bytes land in the low half of a 32-bit value and the cast restores the sign: FE FF reads
// as 0xFFFE, which is -2.
vuz::s16 BinaryPackageStream::ReadS16() { return static_cast<vuz::s16>(ReadFileValues::ReadLittleEndian(m_file, 2)); }

vuz::u16 BinaryPackageStream::ReadU16() { return static_cast<vuz::u16>(ReadFileValues::ReadLittleEndian(m_file, 2)); }

vuz::s32 BinaryPackageStream::ReadS32() { return static_cast<vuz::s32>(ReadFileValues::ReadLittleEndian(m_file, 4)); }

vuz::u32 BinaryPackageStream::ReadU32() { return ReadFileValues::ReadLittleEndian(m_file, 4); }

vuz::f32 BinaryPackageStream::ReadF32() { return ReadFileValues::ReadFloat(m_file); }

void BinaryPackageStream::Seek(int offset, int whence)
{
    // The size matters for whence 2 only: offset -4 in a 100-byte package goes to 96.
    ReadFileValues::Seek(m_file, offset, whence, m_package ? m_package->GetSize() : 0);
}

int BinaryPackageStream::Tell() { return ReadFileValues::Tell(m_file); }
