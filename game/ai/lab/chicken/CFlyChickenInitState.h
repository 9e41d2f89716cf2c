#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The fly chicken's pursuit: it hurts the heroes it touches, is pulled
// toward the nearest hero, re-aims every half second and turns, braking
// first, when the hero is behind it.
class CFlyChickenInitState : public CActorState, public NoParamSingleton<CFlyChickenInitState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}

    // Something hit it in this frame.
    static CState* ChangeToHurt(CStateMachine* machine);
};
