#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero sliding. Its transitions and moves arrive with the hero's moves.
class CWormStateSlide : public CWormState, public NoParamSingleton<CWormStateSlide>
{
public:
    bool Init() override;
};
