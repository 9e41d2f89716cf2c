#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The refrigerator hangs still: the hero's hits count while the cow is in
// view, and jumps up against the crush band take a third of its HP each.
class CRefrigeratorStateWait : public CActorState, public NoParamSingleton<CRefrigeratorStateWait>
{
public:
    // A jump against the band counts when the hero rises faster than this,
    // px/s; it takes (max HP + 2) / 3.
    static constexpr int JUMP_MIN_UP_SPEED = 50;

    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;

    static CState* IsFallDown(CStateMachine* machine);
};
