#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Beaten: the cat stays where it is and no longer shoots or moves.
class CMusicCatDeadState : public CActorState, public NoParamSingleton<CMusicCatDeadState>
{
public:
    bool Init() override { return true; }
    bool Release() override { return true; }
    void Enter(CStateMachine*) override {}
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine*) override {}
};
