#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The monkey stands facing its target and throws a bottle at every interval.
class CBottleMonkeyThrowState : public CActorState, public NoParamSingleton<CBottleMonkeyThrowState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
