#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero squatting. Its transitions and moves arrive with the hero's moves.
class CWormStateSquat : public CWormState, public NoParamSingleton<CWormStateSquat>
{
public:
    bool Init() override;
};
