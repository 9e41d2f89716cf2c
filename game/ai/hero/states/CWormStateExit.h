#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero leaving the level at its end: a start, a rocket flight, then it
// is gone. The level waits for CWorm::IsFlyAway before it ends.
class CWormStateExit : public CWormState, public NoParamSingleton<CWormStateExit>
{
public:
    bool Init() override { return true; }
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
};
