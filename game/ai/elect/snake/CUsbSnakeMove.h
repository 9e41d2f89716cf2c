#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The snake crawling towards the hero, grabbing every hero it touches while it
// holds none; far from its perch it starts again from there.
class CUsbSnakeMove : public CActorState, public NoParamSingleton<CUsbSnakeMove>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;

    static CState* ChangeFunctionToWrap(CStateMachine* machine);
    static CState* ChangeFunctionToFall(CStateMachine* machine);
};
