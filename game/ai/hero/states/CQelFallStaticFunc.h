#pragma once

class CState;
class CStateMachine;

// px/s: how fast the keys steer the hero through a falling level.
extern const float QEL_FALL_V_X;
extern const float QEL_FALL_V_Y;

// The hero sprite's animations of the fall, and the passes of those that end.
enum
{
    QEL_FALL_ANIM_GLIDE = 67, // the hit shaken off by letting go of jump
    QEL_FALL_ANIM_RECOVER = 94,
    QEL_FALL_ANIM_HIT = 95,
    QEL_FALL_ANIM_RECOVER_GUN = 96,
    QEL_FALL_ANIM_HIT_GUN = 97,
    QEL_FALL_ANIM_FALL = 98,
    QEL_FALL_ANIM_FALL_GUN = 99,
    QEL_FALL_HIT_LOOPS = 2,
    QEL_FALL_RECOVER_LOOPS = 5,
};

// What the falling level's states share: the keys that lead to shooting and
// whipping, the steering inside the camera's height, and how hits show.
class CQelFallStaticFunc
{
public:
    // A fresh press with plasma left, or the gun held with rounds left; the
    // first press after the plasma ran out only clears its latch.
    static CState* CheckChange2Shoot(CStateMachine* machine);
    static CState* IsWhip(CStateMachine* machine);

    // Every frame before the state's own work: drag, the recovery after a
    // hit, the direction keys and the camera's top and bottom.
    static void UpdatePosition(CStateMachine* machine);
    // Takes the frame's hit and plays the hit and recovery animations.
    static void UpdateAnimation(CStateMachine* machine);
};
