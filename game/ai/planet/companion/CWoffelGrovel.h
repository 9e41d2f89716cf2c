#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Knocked over by the gun, it lies still for a while; each shot restarts the time.
class CWoffelGrovel : public CActorState, public NoParamSingleton<CWoffelGrovel>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
