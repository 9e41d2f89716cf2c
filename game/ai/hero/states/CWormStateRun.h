#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero running. Its transitions and moves arrive with the hero's moves.
class CWormStateRun : public CWormState, public NoParamSingleton<CWormStateRun>
{
public:
    bool Init() override;
};
