#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace scene {

// 9 names no animator; factories outside the engine number theirs from 11.
enum ESCENE_NODE_ANIMATOR_TYPE : s32 {
    ESNAT_FLY_CIRCLE = 0,
    ESNAT_FLY_STRAIGHT = 1,
    ESNAT_FOLLOW_SPLINE = 2,
    ESNAT_ROTATION = 3,
    ESNAT_TEXTURE = 4,
    ESNAT_DELETION = 5,
    ESNAT_COLLISION_RESPONSE = 6,
    ESNAT_CAMERA_FPS = 7,
    ESNAT_CAMERA_ORBIT = 8,
    ESNAT_UNKNOWN = 10,
};

} // namespace scene
} // namespace vuz
