#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Patrolling about her spawn point, turning towards the hero; she shoots
// her silk at a hero close in front and answers hits.
class CGrannyStateMove : public CActorState, public NoParamSingleton<CGrannyStateMove>
{
public:
    bool Init() override;
    void Update(CStateMachine* machine) override;
    static CState* CanFastNeedleAttack(CStateMachine* machine);
    static CState* CanAttack(CStateMachine* machine);
    static CState* IsHurt(CStateMachine* machine);
};
