#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero whipping on the ground. Its transitions and moves arrive with the hero's moves.
class CWormStateWhip : public CWormState, public NoParamSingleton<CWormStateWhip>
{
public:
    bool Init() override;
};
