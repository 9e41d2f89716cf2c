#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero in the air after a jump, a fall or a bounce, gliding while jump
// is held, until it lands or something catches it.
class CWormStateJump : public CWormState, public NoParamSingleton<CWormStateJump>
{
public:
    // The take-off: its animation and impulse.
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;

private:
    static int TakeOffAnimation(CStateMachine* machine, CWorm* hero, bool left, bool right);
    static void TakeOffSpeed(CStateMachine* machine, CWorm* hero);
};
