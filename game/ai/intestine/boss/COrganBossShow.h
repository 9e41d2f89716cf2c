#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Dropping into the arena: drifting right under a light gravity.
class COrganBossShow : public CActorState, public NoParamSingleton<COrganBossShow>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
};
