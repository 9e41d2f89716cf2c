#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The bomb cat's bomb: thrown from the cat's paw, it flies in an arc with its
// fuse sparking, and once its fuse has burnt down on the ground it vanishes
// and tells the cat to start the bombardment.
class CBombInitState : public CActorState, public NoParamSingleton<CBombInitState>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
