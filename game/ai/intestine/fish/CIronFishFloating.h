#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Hovering in place, hurting the heroes it touches, until the first hit.
class CIronFishFloating : public CActorState, public NoParamSingleton<CIronFishFloating>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Any recorded hit, whatever its damage, destroys the fish.
    static CState* ChangeState2Dead(CStateMachine* machine);
};
