#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A small worm crawls the way it faced its target on landing, never
// turning back; it falls at most CRAWL_MAX_FALL meanwhile.
class CAttachWormMoveState : public CActorState, public NoParamSingleton<CAttachWormMoveState>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;
};
