#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero entering play: the first state of every activation.
class CWormStateInit : public CWormState, public NoParamSingleton<CWormStateInit>
{
public:
    bool Init() override;
};
