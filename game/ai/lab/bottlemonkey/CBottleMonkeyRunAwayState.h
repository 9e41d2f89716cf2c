#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The monkey runs the way it faces to its line's end and leaps up off it,
// out of the level for good.
class CBottleMonkeyRunAwayState : public CActorState, public NoParamSingleton<CBottleMonkeyRunAwayState>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
