#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Carries the caught heroes to the grab-back x and drops them there.
class CWoffelGrab : public CActorState, public NoParamSingleton<CWoffelGrab>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
