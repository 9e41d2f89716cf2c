#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace video {

// Width of the entries of an index list.
enum E_INDEX_TYPE : s32 {
    EIT_16BIT = 0,
    EIT_32BIT = 1,
};

// Bytes per index, by E_INDEX_TYPE.
inline constexpr u32 IndexTypeSize[] = {2, 4};

} // namespace video
} // namespace vuz
