#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A flinch from the whip or the gun; it grabs nobody meanwhile, and a hero's
// answer that comes in now is lost.
class CSquirrelHurt : public CActorState, public NoParamSingleton<CSquirrelHurt>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    // The flinch has played.
    static CState* ChangeState2Wait(CStateMachine* machine);
};
