#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A small worm's death animation; it still hurts until it is removed.
class CAttachWormDeadState : public CActorState, public NoParamSingleton<CAttachWormDeadState>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;
};
