#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The fan switch's only state.
class CElectSwitchInit : public CActorState, public NoParamSingleton<CElectSwitchInit>
{
};
