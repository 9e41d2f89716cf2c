#pragma once

// A typed reader over a package in the cache.

#include "common/files/BinaryPackage.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace io {
class IReadFile;
}
} // namespace vuz

class BinaryPackageStream
{
public:
    BinaryPackageStream() : m_file(nullptr) {}
    virtual ~BinaryPackageStream();

    // Reads the named package of the cache; a name not in the cache stops the
    // program.
    bool Open(const char* name);
    void Close();

    // Little-endian; 0 when not open, missing bytes 0.
    vuz::s8 ReadS8();
    vuz::u8 ReadU8();
    vuz::s16 ReadS16();
    vuz::u16 ReadU16();
    vuz::s32 ReadS32();
    vuz::u32 ReadU32();
    vuz::f32 ReadF32();

    // Whence 0 from the start, 1 from the position, 2 from the end.
    void Seek(int offset, int whence);
    // -1 when not open.
    int Tell();

    BinaryPackageStream(const BinaryPackageStream&) = delete;
    BinaryPackageStream& operator=(const BinaryPackageStream&) = delete;

private:
    vuz::io::IReadFile* m_file;
    BinPackPtr m_package;
};
