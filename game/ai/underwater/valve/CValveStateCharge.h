#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A submarine is docked and charging; used up once it leaves.
class CValveStateCharge : public CActorState, public NoParamSingleton<CValveStateCharge>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine*) override {}

    // The docked submarine has left.
    static CState* IsDead(CStateMachine* machine);
};
