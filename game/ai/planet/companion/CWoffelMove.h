#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Walks right; whip, gun, seesaw, hook, plant, door and a fall out of view act on it.
class CWoffelMove : public CActorState, public NoParamSingleton<CWoffelMove>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
