#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Moving along the track the platform computes before every update, for
// good: it has no way out.
class CQueenPlatformStateCircle : public CActorState, public NoParamSingleton<CQueenPlatformStateCircle>
{
public:
    void Enter(CStateMachine* machine) override;
};
