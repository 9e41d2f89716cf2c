#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// Out of hit points: the die animation, out of play.
class CWormStateFlyDie : public CWormState, public NoParamSingleton<CWormStateFlyDie>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
};
