#pragma once

#include "core/vuzTypes.h"

#include <cstring>

namespace vuz {
namespace io {

// File records are little-endian on disk whatever the machine; they are
// always coded byte by byte, never by overlaying a struct.
inline u16 readLE16(const u8* bytes)
{
    return static_cast<u16>(bytes[0] | (bytes[1] << 8));
}

inline u32 readLE32(const u8* bytes)
{
    return static_cast<u32>(bytes[0]) | (static_cast<u32>(bytes[1]) << 8) | (static_cast<u32>(bytes[2]) << 16)
        | (static_cast<u32>(bytes[3]) << 24);
}

inline s32 readLE32s(const u8* bytes) { return static_cast<s32>(readLE32(bytes)); }

inline s16 readLE16s(const u8* bytes) { return static_cast<s16>(readLE16(bytes)); }

// An IEEE single stored as a little-endian 32-bit word.
inline f32 readLEf32(const u8* bytes)
{
    const u32 bits = readLE32(bytes);
    f32 value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An IEEE double stored as a little-endian 64-bit word.
inline f64 readLEf64(const u8* bytes)
{
    const u64 bits = static_cast<u64>(readLE32(bytes)) | (static_cast<u64>(readLE32(bytes + 4)) << 32);
    f64 value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void writeLE16(u8* bytes, u16 value)
{
    bytes[0] = static_cast<u8>(value);
    bytes[1] = static_cast<u8>(value >> 8);
}

inline void writeLE32(u8* bytes, u32 value)
{
    bytes[0] = static_cast<u8>(value);
    bytes[1] = static_cast<u8>(value >> 8);
    bytes[2] = static_cast<u8>(value >> 16);
    bytes[3] = static_cast<u8>(value >> 24);
}

} // namespace io
} // namespace vuz
