#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The door's only state: closed it stands, opened it falls by the
// acceleration its actor gives it.
class CBlueDoorInit : public CActorState, public NoParamSingleton<CBlueDoorInit>
{
};
