#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The muscle cat holds the hero it grabbed, winds up and punches him away;
// whip and gun hits go unnoticed meanwhile.
class CHerculesStatePunch : public CActorState, public NoParamSingleton<CHerculesStatePunch>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // A hero still held (the punch never came) is let go.
    void Exit(CStateMachine* machine) override;

    // The punch has played out: to Patrol.
    static CState* IsPatrol(CStateMachine* machine);
};
