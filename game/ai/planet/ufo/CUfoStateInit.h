#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The chase: towards a point above the target, faster every frame, back to
// the base speed while it touches him, offering him the beam.
class CUfoStateInit : public CActorState, public NoParamSingleton<CUfoStateInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Any hit.
    static CState* ChangeFunctionToDead(CStateMachine* machine);
    // The target answered the offer: he is held.
    static CState* ChangeFunctionToAttack(CStateMachine* machine);
};
