#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero dead: out of play until the level brings it back or resets it.
// Nothing leads out of this state.
class CWormStateDead : public CWormState, public NoParamSingleton<CWormStateDead>
{
public:
    bool Init() override { return true; }
    bool Release() override { return true; }
    void Update(CStateMachine* machine) override;
    bool DragCallBack(CActor*, float, float) override { return true; }
};
