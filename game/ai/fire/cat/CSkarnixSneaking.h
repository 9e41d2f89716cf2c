#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Invisible, the cat flies to a point 400 px from a hero, above it, and
// hovers there until that hero stands on ground; then it throws itself.
class CSkarnixSneaking : public CActorState, public NoParamSingleton<CSkarnixSneaking>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // The cat passes through everything.
    bool CheckCollision(CStateMachine*, b2Shape*, const b2ContactPoint*) override { return true; }

    static CState* ChangeFunctionToThrowItself(CStateMachine* machine);
};
