#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

class CWorm;

// The hero on a steep Slide box: he slides down under gravity, or works his
// way up while up is held, steering a little either way. Conveyed stuff
// falling on him knocks him down the slope.
class CWormStateSlide : public CWormState, public NoParamSingleton<CWormStateSlide>
{
public:
    bool Init() override;
    // The transitions are kept.
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The Slide box is gone: the jump, the run or the wait state.
    static CState* IsFall(CStateMachine* machine);
    // Only a standing hero shoots.
    static CState* IsShoot(CStateMachine* machine);

private:
    // The slope's speed along x (S) and the bound of the vertical speed (B),
    // from working up or sliding down.
    static void WorkUpOrSlideDown(CWorm* hero, float ms, float& slopeSpeed, float& bound);
    static void KnockedByConveyedStuff(CWorm* hero);
    static void SteerAndMove(CWorm* hero, float ms, float slopeSpeed, float bound);
    static void ShakeStones(CWorm* hero);
};
