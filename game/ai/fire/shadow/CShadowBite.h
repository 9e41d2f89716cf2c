#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Lunging at a point above its hero, biting while it touches, and turning
// back for a new lunge when it overshoots after the pause.
class CShadowBite : public CActorState, public NoParamSingleton<CShadowBite>
{
public:
    bool Init() override;
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeToInit(CStateMachine* machine);

private:
    static void Steer(CStateMachine* machine);
    static void PlayFrameSounds(CStateMachine* machine);
};
