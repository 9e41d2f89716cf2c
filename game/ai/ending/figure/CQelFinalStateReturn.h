#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Turning away (107, 108) and walking off left; the credits start once it
// has passed the camera's left side. It waits there for the rock's splash.
class CQelFinalStateReturn : public CActorState, public NoParamSingleton<CQelFinalStateReturn>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
