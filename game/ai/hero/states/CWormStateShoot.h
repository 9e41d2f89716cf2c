#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero shooting on the ground. Its transitions and moves arrive with the hero's moves.
class CWormStateShoot : public CWormState, public NoParamSingleton<CWormStateShoot>
{
public:
    bool Init() override;
};
