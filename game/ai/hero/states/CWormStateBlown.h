#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero blown by an electric fan's wind. Its transitions and moves arrive with the hero's moves.
class CWormStateBlown : public CWormState, public NoParamSingleton<CWormStateBlown>
{
public:
    bool Init() override;
};
