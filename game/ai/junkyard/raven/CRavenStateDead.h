#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Dead, the raven falls in a burst of feathers, out of play but drawn on
// until it is far from the camera.
class CRavenStateDead : public CActorState, public NoParamSingleton<CRavenStateDead>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
};
