#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The cock flinches and loses the hit's damage; at none left it opens the
// way on through its transfer trigger and is out of play. A hurt on the
// ground is answered by an attack, one in the air returns to the flight.
class CEggCockHurtState : public CActorState, public NoParamSingleton<CEggCockHurtState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    // Gravity again.
    void Exit(CStateMachine* machine) override;

    // The flinch is over and it was not flying: an attack of shots and a missile.
    static CState* ChangeToAttack(CStateMachine* machine);
    // The flinch is over and it was flying.
    static CState* ChangeToFly(CStateMachine* machine);
};
