#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A transfer or reward gem with its trigger on, carrying the hero at full
// speed until nobody stands on it.
class CGemTransferState : public CActorState, public NoParamSingleton<CGemTransferState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
