#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The fight starts: the heroes are safe for a moment and the boss stands
// on its target; its first update goes to aiming.
class CMindrookInit : public CActorState, public NoParamSingleton<CMindrookInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFunctionToAim(CStateMachine* machine);
};
