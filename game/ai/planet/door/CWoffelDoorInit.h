#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The door's only state: it stands still.
class CWoffelDoorInit : public CActorState, public NoParamSingleton<CWoffelDoorInit>
{
};
