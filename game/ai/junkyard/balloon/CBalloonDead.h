#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Hit: the whip or the gun makes the balloon drop until it lands and bursts;
// any stronger attack bursts it at once.
class CBalloonDead : public CActorState, public NoParamSingleton<CBalloonDead>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
