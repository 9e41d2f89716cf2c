#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The state of pooled actors that only fly by their velocity and
// acceleration: it declines every contact, so the actor's own ground
// reaction applies.
class AttachActorStateInit : public CActorState, public NoParamSingleton<AttachActorStateInit>
{
};
