#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero swinging on a swing trigger. Its transitions and moves arrive with the hero's moves.
class CWormStateSwing : public CWormState, public NoParamSingleton<CWormStateSwing>
{
public:
    bool Init() override;
};
