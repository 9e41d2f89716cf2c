#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Bursting: blood flies, the death plays out, then the boss leaves for good,
// records its achievement and the level goes on to the next.
class COrganBossDead : public CActorState, public NoParamSingleton<COrganBossDead>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
