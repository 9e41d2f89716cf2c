#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The fly chicken hit: it jumps up, loses the hit's damage and, hanging
// there while its hurt animation runs, fires every 150 ms at the hero who
// hit it. Dead, it drifts on, crashing, until it leaves play.
class CFlyChickenHurtState : public CActorState, public NoParamSingleton<CFlyChickenHurtState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // Looks back the way it looked before the hit.
    void Exit(CStateMachine* machine) override;

    // The hurt animation is over and it lives: back to the pursuit.
    static CState* ChangeToFall(CStateMachine* machine);
};
