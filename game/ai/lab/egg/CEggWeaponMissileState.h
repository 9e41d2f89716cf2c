#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CAttachActor;

// An egg missile: it rises above its owner, spirals outward around the point
// where it stopped rising and then homes on the owner's target
// (CActor::m_boundActor) at a steady speed, bursting on a hero, on a hit or
// on landing. A missile without an owner or target stays where its spiral
// ended.
class CEggWeaponMissileState : public CActorState, public NoParamSingleton<CEggWeaponMissileState>
{
public:
    static constexpr int ANIM_MISSILE = 17;
    // ms after launch when the spiral starts, and when homing starts.
    static constexpr unsigned SPIRAL_START = 400;
    static constexpr unsigned HOMING_START = 4150;
    // px/s while homing.
    static constexpr float HOMING_SPEED = 600.0f;

    // Above the owner on its facing side, rising.
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}

    // Direction of (x, y) in degrees, 0 to 360, counter-clockwise with y
    // pointing down on screen.
    static float DirectionAngle(float x, float y);
};
