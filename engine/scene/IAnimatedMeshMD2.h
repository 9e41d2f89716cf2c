#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace scene {

// The standard animations of a keyframe model, numbered 0 to 20.
enum EMD2_ANIMATION_TYPE : s32 {
    EMD2_ANIMATION_TYPE_COUNT = 21,
};

} // namespace scene
} // namespace vuz
