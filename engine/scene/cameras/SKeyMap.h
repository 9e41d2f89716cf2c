#pragma once

#include "core/vuzTypes.h"

namespace vuz {

// What a key does for the first-person camera controller.
enum EKEY_ACTION : s32 {
    EKA_MOVE_FORWARD = 0,
    EKA_MOVE_BACKWARD,
    EKA_STRAFE_LEFT,
    EKA_STRAFE_RIGHT,
    EKA_JUMP_UP,
    EKA_COUNT,
};

// One entry of the first-person controller's key map.
struct SKeyMap
{
    EKEY_ACTION Action;
    s32 KeyCode;
};

} // namespace vuz
