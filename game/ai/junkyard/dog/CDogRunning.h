#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The dog runs at its target, turning at each restart of its run, stopping
// at its region's edge and hurting heroes it touches.
class CDogRunning : public CActorState, public NoParamSingleton<CDogRunning>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFunctionToHurt(CStateMachine* machine);
    static CState* ChangeFunctionToBite(CStateMachine* machine);
    // Late in the run, at a hero in reach, one draw in five.
    static CState* ChangeFunctionToHop(CStateMachine* machine);
    // Out of its region, or no hero near any more.
    static CState* ChangeFunctionToWait(CStateMachine* machine);
};
