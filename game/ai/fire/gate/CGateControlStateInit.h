#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The control's only state: idle until the whip turns it.
class CGateControlStateInit : public CActorState, public NoParamSingleton<CGateControlStateInit>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
