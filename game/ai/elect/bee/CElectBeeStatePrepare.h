#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Gathering for a dive until its animation ends; kept: after Wait's looping
// flight it never does, and the bee hovers until it is hit.
class CElectBeeStatePrepare : public CActorState, public NoParamSingleton<CElectBeeStatePrepare>
{
public:
    bool Init() override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
