#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The cat lands and jumps away, hurting whoever it touches unless it has
// just bitten; off the bottom of the view it sneaks again.
class CSkarnixBounce : public CActorState, public NoParamSingleton<CSkarnixBounce>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // The cat passes through everything.
    bool CheckCollision(CStateMachine*, b2Shape*, const b2ContactPoint*) override { return true; }

    static CState* ChangeFunctionToSneak(CStateMachine* machine);
};
