#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The truck drives to and fro between its two turning points; shots into
// its back bounce off.
class CGarbageTruckRun : public CActorState, public NoParamSingleton<CGarbageTruckRun>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    // At or past a turning point, or standing, it heads for the nearer one's
    // other side.
    void Update(CStateMachine* machine) override;

    static CState* ChangeFunctionToShake(CStateMachine* machine);
    static CState* ChangeFunctionToDie(CStateMachine* machine);
};
