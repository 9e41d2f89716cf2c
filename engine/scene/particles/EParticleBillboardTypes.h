#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace scene {

// How the particle node turns its quads towards the camera.
enum E_PARTICLE_BILLBOARD_TYPE : s32 {
    // Spanned by the camera's view axes.
    EPBT_VIEW_FACING = 0,
    // Lying across the camera's up vector.
    EPBT_UP_FACING = 1,
};

// Indexed by type, ended by a null entry.
inline const c8* const ParticleBillboardTypeNames[] = {"viewFacing", "upFacing", nullptr};

} // namespace scene
} // namespace vuz
