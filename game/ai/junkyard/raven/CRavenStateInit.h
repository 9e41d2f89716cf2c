#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The raven's first frame after activation: still, facing left, a target for
// every hero's aim; it starts chasing at its next update.
class CRavenStateInit : public CActorState, public NoParamSingleton<CRavenStateInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    // It does not move.
    void Update(CStateMachine*) override {}

    static CState* IsWait(CStateMachine* machine);
};
