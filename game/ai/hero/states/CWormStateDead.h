#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero dying. Its transitions and moves arrive with the hero's moves.
class CWormStateDead : public CWormState, public NoParamSingleton<CWormStateDead>
{
public:
    bool Init() override;
};
