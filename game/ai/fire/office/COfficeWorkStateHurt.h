#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Reeling from the whip, struck by a shot, or dead: the plasma gun, or a
// shot while he reels from the whip, kills him.
class COfficeWorkStateHurt : public CActorState, public NoParamSingleton<COfficeWorkStateHurt>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Back to walking, or straight to a throw at a target in reach, once
    // the reel or the shot is over; at once after a hit of another kind,
    // which has no animation to wait for.
    static CState* ChangeState2Init(CStateMachine* machine);
};
