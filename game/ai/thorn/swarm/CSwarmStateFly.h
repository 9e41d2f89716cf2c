#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Buzzing about: hit, stinging, dead or due to turn, it leaves.
class CSwarmStateFly : public CActorState, public NoParamSingleton<CSwarmStateFly>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
