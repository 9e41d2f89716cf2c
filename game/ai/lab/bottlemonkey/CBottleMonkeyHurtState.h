#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The monkey staggers, then backs away along its line from the side it faces.
class CBottleMonkeyHurtState : public CActorState, public NoParamSingleton<CBottleMonkeyHurtState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
