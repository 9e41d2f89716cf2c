#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Standing still, squeezing a jet of acid towards its target.
class COrganBossSqueeze : public CActorState, public NoParamSingleton<COrganBossSqueeze>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
};
