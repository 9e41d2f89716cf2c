#pragma once

#include "core/vuzString.h"

namespace vuz {
namespace scene {
namespace bspshader {

// One shader record of a level file: its name and its index in the file.
struct SShader
{
    core::stringc name;
    s32 id = 0;
};

} // namespace bspshader
} // namespace scene
} // namespace vuz
