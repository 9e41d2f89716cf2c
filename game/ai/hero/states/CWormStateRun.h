#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero running left or right on the ground, raising dust as it goes.
class CWormStateRun : public CWormState, public NoParamSingleton<CWormStateRun>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
    bool CanCreateCheckPoint(CActor*) override { return true; }

    // Standing with neither left nor right held: the wait state.
    static CState* IsWait(CStateMachine* machine);
    // An electric fan blowing along the hero's facing: the blown state.
    static CState* IsBlown(CStateMachine* machine);

private:
    static void RunOnGround(CWorm* hero, float ms);
    static void RaiseDust(CWorm* hero);
};
