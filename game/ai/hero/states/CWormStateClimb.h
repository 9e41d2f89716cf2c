#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero climbing up a ledge. Its transitions and moves arrive with the hero's moves.
class CWormStateClimb : public CWormState, public NoParamSingleton<CWormStateClimb>
{
public:
    bool Init() override;
};
