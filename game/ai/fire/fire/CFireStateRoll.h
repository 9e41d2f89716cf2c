#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A lit child fire burning out its flame, or an emitter running along its
// line lighting its child fires.
class CFireStateRoll : public CActorState, public NoParamSingleton<CFireStateRoll>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // Contacts are the landing's business only.
    bool CheckCollision(CStateMachine*, b2Shape*, const b2ContactPoint*) override { return true; }

    static CState* ChangeToBurn(CStateMachine* machine);
};
