#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The muscle cat walks its beat and offers a grab to every hero it touches.
class CHerculesStatePatrol : public CActorState, public NoParamSingleton<CHerculesStatePatrol>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // A hero took its offer: to Punch.
    static CState* IsPunch(CStateMachine* machine);
};
