#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The refrigerator hangs still: the hero's hits count while the cow is in
// view, and jumps up against the crush band take a third of its HP each.
class CRefrigeratorStateWait : public CActorState, public NoParamSingleton<CRefrigeratorStateWait>
{
public:
    // (max HP + 2) / 3 and this upward speed, px/s, for a jump to count.
    static const int JUMP_MIN_UP_SPEED = 50;

    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;

    static CState* IsFallDown(CStateMachine* machine);
};
