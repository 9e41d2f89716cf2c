#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A life lost: the cat rises, two fire balls drop from the sides of the
// view, and near the top of the view it comes back for another attack;
// its last life leaves the view and ends the level.
class CSkarnixGotoHeaven : public CActorState, public NoParamSingleton<CSkarnixGotoHeaven>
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
