#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The switch's only state: it stands still; its actor picks the picture.
class CSwitchInit : public CActorState, public NoParamSingleton<CSwitchInit>
{
};
