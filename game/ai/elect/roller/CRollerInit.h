#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The roller's one state: it stands still.
class CRollerInit : public CActorState, public NoParamSingleton<CRollerInit>
{
};
