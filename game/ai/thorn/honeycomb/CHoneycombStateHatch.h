/*
 * Declares a state object shared by all honeycombs, which reaches its honeycomb through the
 * machine passed in and stores nothing about it.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// One frame: one free swarm hatched.
class CHoneycombStateHatch : public CActorState, public NoParamSingleton<CHoneycombStateHatch>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
