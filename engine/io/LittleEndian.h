#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace io {

// Archive records are little-endian on disk whatever the machine; they are
// always decoded byte by byte, never by overlaying a struct.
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

} // namespace io
} // namespace vuz
