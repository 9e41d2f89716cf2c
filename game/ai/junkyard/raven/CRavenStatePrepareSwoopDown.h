#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Before a swoop the raven rises and draws back, until its acceleration
// turns it forward and down; the swoop starts when the animation ends.
class CRavenStatePrepareSwoopDown : public CActorState, public NoParamSingleton<CRavenStatePrepareSwoopDown>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeFun_SwoopDown(CStateMachine* machine);
    static CState* ChangeFun_HurtOrDead(CStateMachine* machine);
};
