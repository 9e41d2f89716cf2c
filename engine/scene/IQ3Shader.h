#pragma once

#include "core/vuzString.h"

namespace vuz {
namespace scene {
namespace quake3 {

// One shader record of a level file: its name and its index in the file.
struct SShader
{
    core::stringc name;
    s32 id = 0;
};

} // namespace quake3
} // namespace scene
} // namespace vuz
