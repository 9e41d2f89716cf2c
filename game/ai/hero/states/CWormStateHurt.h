#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero hurt. Its transitions and moves arrive with the hero's moves.
class CWormStateHurt : public CWormState, public NoParamSingleton<CWormStateHurt>
{
public:
    bool Init() override;
};
