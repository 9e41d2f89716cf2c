#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero shooting in an electric fan's wind. Its transitions and moves arrive with the hero's moves.
class CWormStateBlownShoot : public CWormState, public NoParamSingleton<CWormStateBlownShoot>
{
public:
    bool Init() override;
};
