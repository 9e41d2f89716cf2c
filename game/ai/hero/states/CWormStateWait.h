#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero standing still.
class CWormStateWait : public CWormState, public NoParamSingleton<CWormStateWait>
{
public:
    bool Init() override;
};
