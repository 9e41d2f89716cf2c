#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Just activated: on to Wait in the first update.
class CValveStateInit : public CActorState, public NoParamSingleton<CValveStateInit>
{
public:
    bool Init() override;

    static CState* IsWait(CStateMachine* machine);
};
