#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace scene {

// How the scene manager decides that a node is out of view.
enum E_CULLING_TYPE : s32 {
    EAC_OFF = 0,
    EAC_BOX = 1,
    EAC_FRUSTUM_BOX = 2,
    EAC_FRUSTUM_SPHERE = 4,
    EAC_FRUSTUM_BOX_3 = 8,
};

// Attribute literals of the culling types, in table order; the attribute form
// stores the index, which equals the value only for the first three.
inline const c8* const AutomaticCullingNames[] = {
    "false", "box", "frustum_box", "frustum_sphere", "frustum_box_3", nullptr,
};

} // namespace scene
} // namespace vuz
