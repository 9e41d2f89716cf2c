#pragma once

#include "ai/framework/CStateMachine.h"

// The hero's second machine while he rides the lab's cage: it runs one of
// the ordinary shoot, whip, hurt or squat states on the hero's own machine,
// so those states see the riding state as the hero's state.
class CWormSubStateMachine : public CStateMachine
{
public:
    ~CWormSubStateMachine() override {}

    bool Init() override { return true; }
    bool Release() override { return true; }

    // The change of every machine, with the sub-states' Exit and Enter run
    // on owner; a null state ends the current one.
    void ChangeState(CState* state, CStateMachine* owner);
};
