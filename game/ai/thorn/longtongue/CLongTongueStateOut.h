/*
 * Runs the emergence from one shared instance, so data of a single tongue belongs in the actor.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Kind 0 popping out of the ground.
class CLongTongueStateOut : public CActorState, public NoParamSingleton<CLongTongueStateOut>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
};
