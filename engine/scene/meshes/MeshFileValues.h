#pragma once

#include "core/vuzString.h"

namespace vuz {
namespace scene {

// Model files name their textures with either separator: the folder part
// with its last separator (returnPath), or the name after it.
inline core::stringc stripPathFromString(const core::stringc& path, bool returnPath)
{
    const s32 slash = path.findLast('/');
    const s32 backslash = path.findLast('\\');
    const s32 last = slash > backslash ? slash : backslash;
    if (last < 0)
        return returnPath ? core::stringc() : path;
    if (returnPath)
        return path.subString(0, last + 1);
    return path.subString(static_cast<u32>(last) + 1, static_cast<s32>(path.size()) - last - 1);
}

// A colour channel from 0..1 as a byte: times 255, the low 8 bits kept;
// negative values and NaN give 0, values past any integer 255 (they have no
// defined conversion).
inline u32 colourChannelByte(f32 value)
{
    const f32 scaled = value * 255.0f;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 4294967295.0f)
        return 0xFF;
    return static_cast<u32>(scaled) & 0xFF;
}

} // namespace scene
} // namespace vuz
