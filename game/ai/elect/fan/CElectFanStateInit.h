#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The fan's state after ResetActorState; a running fan needs none.
class CElectFanStateInit : public CActorState, public NoParamSingleton<CElectFanStateInit>
{
};
