#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Swallowed by a plant: hidden and still until the plant bursts.
class CWoffelBind : public CActorState, public NoParamSingleton<CWoffelBind>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
