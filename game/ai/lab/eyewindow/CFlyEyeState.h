#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CAttachActor;

// A flying eye, its only state. Starting at its window, it darts at the
// nearest hero on both axes in short bursts with rests between them,
// aiming anew after each rest, hurts the heroes it touches and, its hit
// points gone, bursts and goes back to the eye pool.
class CFlyEyeState : public CActorState, public NoParamSingleton<CFlyEyeState>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Velocity toward the nearest living hero, each axis at its burst speed.
    static void Aim(CAttachActor* eye);
};
