#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Jumps away from the hero, or flies where a seesaw threw it, until it lands.
class CWoffelJump : public CActorState, public NoParamSingleton<CWoffelJump>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
