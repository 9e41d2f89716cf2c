/*
 * Declares the shared resting state, entered from Init, Hatch and Hurt, that leads to Hatch, Hurt
 * or Dead.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Hanging, hatching when it can.
class CHoneycombStateIdle : public CActorState, public NoParamSingleton<CHoneycombStateIdle>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
