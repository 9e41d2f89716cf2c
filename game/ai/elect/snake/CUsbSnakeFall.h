#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The snake dropping from its perch; any contact at all lands it.
class CUsbSnakeFall : public CActorState, public NoParamSingleton<CUsbSnakeFall>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;

    static CState* ChangeFunctionToMove(CStateMachine* machine);
};
