#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero leaving the level. Its transitions and moves arrive with the hero's moves.
class CWormStateExit : public CWormState, public NoParamSingleton<CWormStateExit>
{
public:
    bool Init() override;
};
