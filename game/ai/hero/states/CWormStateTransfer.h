#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero beamed by a transfer trigger. Its transitions and moves arrive with the hero's moves.
class CWormStateTransfer : public CWormState, public NoParamSingleton<CWormStateTransfer>
{
public:
    bool Init() override;
};
