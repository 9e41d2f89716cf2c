#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Beaten: still among death puffs for a while, then out of play, and the
// level ends. No way out.
class CLocustStateDead : public CActorState, public NoParamSingleton<CLocustStateDead>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
};
