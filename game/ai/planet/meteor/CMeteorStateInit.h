#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The shower's only state: the controller does its work in its own update.
class CMeteorStateInit : public CActorState, public NoParamSingleton<CMeteorStateInit>
{
public:
    bool Init() override { return true; }
};
