#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Broken apart in a puff and a crash, out of play until the level's reset.
class CMachineDead : public CActorState, public NoParamSingleton<CMachineDead>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
};
