#pragma once

// Unaligned access to pixel words in the machine's byte order, and the
// packings shared by the image, the blitter and the colour converter.

#include "core/vuzTypes.h"

#include <cstring>

namespace vuz {
namespace video {

inline u16 loadPixel16(const void* p)
{
    u16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline u32 loadPixel32(const void* p)
{
    u32 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storePixel16(void* p, u16 v)
{
    std::memcpy(p, &v, sizeof v);
}

inline void storePixel32(void* p, u32 v)
{
    std::memcpy(p, &v, sizeof v);
}

// The alpha bit is the top bit of the alpha byte.
inline u16 A8R8G8B8toA1R5G5B5(u32 w)
{
    return static_cast<u16>((w & 0x80000000u) >> 16 | (w & 0xF80000u) >> 9 | (w & 0xF800u) >> 6 | ((w >> 3) & 0x1Fu));
}

// Each 5-bit field f becomes (f << 3) | (f >> 2), so 31 becomes 255.
inline u32 A1R5G5B5toA8R8G8B8(u16 v)
{
    const u32 r = (v >> 10) & 0x1F;
    const u32 g = (v >> 5) & 0x1F;
    const u32 b = v & 0x1F;
    const u32 a = (v & 0x8000) ? 0xFF000000u : 0u;
    return a | ((r << 3) | (r >> 2)) << 16 | ((g << 3) | (g >> 2)) << 8 | ((b << 3) | (b >> 2));
}

inline u32 rotateLeft8(u32 w)
{
    return (w << 8) | (w >> 24);
}

} // namespace video
} // namespace vuz
