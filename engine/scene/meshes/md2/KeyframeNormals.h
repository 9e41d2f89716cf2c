#pragma once

#include "core/vector3d.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace scene {

// Keyframe model files store each vertex normal as an index into a table of
// directions (in the file's axes: y and z not yet swapped).
const u32 KEYFRAME_NORMAL_COUNT = 162;

// The format's fixed table of unit directions; an index past it names no
// direction.
extern const core::vector3df (&KEYFRAME_NORMALS)[KEYFRAME_NORMAL_COUNT];

} // namespace scene
} // namespace vuz
