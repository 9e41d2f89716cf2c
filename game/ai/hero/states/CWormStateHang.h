#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero hanging on a line or a pulley. Its transitions and moves arrive with the hero's moves.
class CWormStateHang : public CWormState, public NoParamSingleton<CWormStateHang>
{
public:
    bool Init() override;
};
