#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Just activated: on to Wait in the first update.
class CSubmarineStateInit : public CActorState, public NoParamSingleton<CSubmarineStateInit>
{
public:
    bool Init() override;
};
