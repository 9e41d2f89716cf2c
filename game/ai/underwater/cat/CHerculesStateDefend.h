#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The muscle cat stands behind its guard until a while after the last hit.
class CHerculesStateDefend : public CActorState, public NoParamSingleton<CHerculesStateDefend>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The block has run out: to Patrol.
    static CState* IsPatrol(CStateMachine* machine);
};
