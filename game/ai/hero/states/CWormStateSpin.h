#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero spun by a fan. Its transitions and moves arrive with the hero's moves.
class CWormStateSpin : public CWormState, public NoParamSingleton<CWormStateSpin>
{
public:
    bool Init() override;
};
