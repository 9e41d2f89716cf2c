#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A small worm crouches, still crawling, then leaps at a random speed.
class CAttachWormJumpState : public CActorState, public NoParamSingleton<CAttachWormJumpState>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;
};
