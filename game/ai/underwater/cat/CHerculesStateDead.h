#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The muscle cat shot with plasma: out of play in the same frame, without a
// death animation, until the level is reset.
class CHerculesStateDead : public CActorState, public NoParamSingleton<CHerculesStateDead>
{
public:
    void Update(CStateMachine* machine) override;
};
