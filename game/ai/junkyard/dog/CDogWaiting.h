#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The dog stands at its post facing its target until a hit, a hanging hero
// within bite, or a hero in reach makes it act.
class CDogWaiting : public CActorState, public NoParamSingleton<CDogWaiting>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFunctionToHurt(CStateMachine* machine);
    static CState* ChangeFunctionToBite(CStateMachine* machine);
    // Not before 500 ms after a hurt, and only at a hero in running range
    // but out of hop reach, inside the region.
    static CState* ChangeFunctionToRun(CStateMachine* machine);
    // A hero in hop reach: two of three draws hop; otherwise it hops only
    // out of its region and runs inside it.
    static CState* ChangeFunctionToHop(CStateMachine* machine);
};
