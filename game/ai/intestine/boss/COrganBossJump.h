#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A leap at its target: faster to a far one, under a heavy gravity; it
// shows its fall once it comes down.
class COrganBossJump : public CActorState, public NoParamSingleton<COrganBossJump>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
