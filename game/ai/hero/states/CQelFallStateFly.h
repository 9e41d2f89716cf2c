#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero falling through a falling level. Its transitions and moves arrive with the hero's moves.
class CQelFallStateFly : public CWormState, public NoParamSingleton<CQelFallStateFly>
{
public:
    bool Init() override;
};
