#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Watching: it rises at once for a hero within the attack range when it
// comes from waiting, otherwise after the wait; it goes back to waiting
// when the hero left the warning range.
class CComputerMouseWarningState : public CActorState, public NoParamSingleton<CComputerMouseWarningState>
{
public:
    bool Init() override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeToJump(CStateMachine* machine);
    static CState* ChangeToInit(CStateMachine* machine);
};
