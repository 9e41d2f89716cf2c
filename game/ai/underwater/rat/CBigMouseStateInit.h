#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// One frame behind the door: the rat's gravity for the level, then waiting.
class CBigMouseStateInit : public CActorState, public NoParamSingleton<CBigMouseStateInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeState2Wait(CStateMachine* machine);
};
