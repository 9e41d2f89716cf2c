#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The snowman pops up, then stands facing the first hero until its standing
// time for the volley to come is over. Hits reach it here; heroes touching
// it are hurt.
class CSnowManStand : public CActorState, public NoParamSingleton<CSnowManStand>
{
public:

    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Dead: dying; hit by whip or plasma: hiding; stood long enough: throwing.
    static CState* ChangeFunctionToHide(CStateMachine* machine);
};
