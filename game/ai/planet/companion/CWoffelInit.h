#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Falls until it stands on the ground, then walks.
class CWoffelInit : public CActorState, public NoParamSingleton<CWoffelInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
