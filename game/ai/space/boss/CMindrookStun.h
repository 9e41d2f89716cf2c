#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A shot has stunned the boss: it reels about for 4 or 8 s, drifting a new
// way about twice a second; a whip now wounds it.
class CMindrookStun : public CActorState, public NoParamSingleton<CMindrookStun>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The stun has at most 99 ms left; aiming time starts again.
    static CState* ChangeFunctionToAim(CStateMachine* machine);
    // A whip: one hit point less.
    static CState* ChangeFunctionToFlee(CStateMachine* machine);
};
