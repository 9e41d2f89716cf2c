#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The last stage's end: series of falling notes, the first of each with a
// ring wave, then notes until a hit starts the next series; the fan switches.
class CMusicCatCrazyState : public CActorState, public NoParamSingleton<CMusicCatCrazyState>
{
public:
    bool Init() override;
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;

    static CState* ChangeToDeadState(CStateMachine* machine);
};
