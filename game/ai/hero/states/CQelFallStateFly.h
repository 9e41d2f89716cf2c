#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero falling through a falling level, steered by the direction keys
// within the camera's height; hits only show and wear off.
class CQelFallStateFly : public CWormState, public NoParamSingleton<CQelFallStateFly>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
};
