#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The cow's state from its construction to its first update.
class CSupercowStateInit : public CActorState, public NoParamSingleton<CSupercowStateInit>
{
public:
    bool Init() override;

    static CState* InitToWait(CStateMachine* machine);
};
