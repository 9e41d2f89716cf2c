#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Throwing the bundle of money; the whip does not stop a throw.
class COfficeWorkStateShoot : public CActorState, public NoParamSingleton<COfficeWorkStateShoot>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeState2Init(CStateMachine* machine);
    static CState* ChangeState2Hurt(CStateMachine* machine);
};
