#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace video {

// A 32-bit word: callers may pass any value, and unknown ones are refused.
enum E_DRIVER_TYPE : s32 {
    EDT_NULL = 0,
    // Reported by the common GL driver and its plain textures.
    EDT_COMMON_GL = 8,
    // What the device is asked for to get the OpenGL ES 1 driver...
    EDT_OPENGLES1 = 9,
    // ...and what that driver and its textures report.
    EDT_OPENGLES1_DRIVER = 10,
    // Refused by the device.
    EDT_DIRECT3D8 = 16,
    EDT_DIRECT3D9 = 24,
};

} // namespace video
} // namespace vuz
