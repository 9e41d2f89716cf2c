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

} // namespace scene
} // namespace vuz
