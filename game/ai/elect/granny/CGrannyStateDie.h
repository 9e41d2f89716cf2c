#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Beaten: she rises, falls through the ground among puffs and leaves play,
// and the level ends. No way out.
class CGrannyStateDie : public CActorState, public NoParamSingleton<CGrannyStateDie>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // She ignores the ground while dying.
    bool CheckCollision(CStateMachine*, b2Shape*, const b2ContactPoint*) override { return true; }
};
