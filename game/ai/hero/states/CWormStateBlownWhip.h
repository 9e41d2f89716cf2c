#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero whipping in an electric fan's wind. Its transitions and moves arrive with the hero's moves.
class CWormStateBlownWhip : public CWormState, public NoParamSingleton<CWormStateBlownWhip>
{
public:
    bool Init() override;
};
