#pragma once

// Typed little-endian reads and seeks on an engine read file, shared by the
// game's readers. Without a file every read gives 0.

#include "io/IReadFile.h"
#include "io/LittleEndian.h"

#include <cstdint>
#include <cstring>

namespace ReadFileValues {

// Bytes missing at the end of the file read as 0.
inline std::uint32_t ReadLittleEndian(vuz::io::IReadFile* file, unsigned size)
{
    if (!file)
        return 0;
    vuz::u8 bytes[4] = {};
    file->read(bytes, size);
    return vuz::io::readLE32(bytes);
}

inline float ReadFloat(vuz::io::IReadFile* file)
{
    const std::uint32_t bits = ReadLittleEndian(file, 4);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Whence 0 from the start, 1 from the position, 2 from the end (size bytes
// in); any other whence does nothing.
inline void Seek(vuz::io::IReadFile* file, int offset, int whence, std::int32_t size)
{
    if (!file)
        return;
    switch (whence) {
    case 0:
        file->seek(offset, false);
        break;
    case 1:
        file->seek(offset, true);
        break;
    case 2:
        file->seek(static_cast<vuz::s32>(static_cast<std::int64_t>(size) + offset), false);
        break;
    default:
        break;
    }
}

inline int Tell(vuz::io::IReadFile* file) { return file ? file->getPos() : -1; }

} // namespace ReadFileValues
