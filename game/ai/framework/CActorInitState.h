#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The state of actors that only move by their velocity and acceleration:
// no transitions, the default update.
class CActorInitState : public CActorState, public NoParamSingleton<CActorInitState>
{
};
