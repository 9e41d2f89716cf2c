#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

class CWorm;

// The hero swinging on a swing trigger: the sprite draws the arc while the
// hand stays pinned on the trigger's centre, then he leaps off, away from
// the bar and higher with up held, into a jump attack.
class CWormStateSwing : public CWormState, public NoParamSingleton<CWormStateSwing>
{
public:
    bool Init() override;
    // The transitions are kept.
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool DragCallBack(CActor*, float, float) override { return true; }

    // A climb trigger reached during the leap.
    static CState* IsClimbUp(CStateMachine* machine);
    // The leap is over: the jump attack, falling.
    static CState* IsSwingEnd(CStateMachine* machine);

private:
    static void PinTheHand(CWorm* hero, int cx, int cy);
};
