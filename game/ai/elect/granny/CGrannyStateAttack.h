#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Shooting her thread piece by piece towards the hero while she walks on.
class CGrannyStateAttack : public CActorState, public NoParamSingleton<CGrannyStateAttack>
{
public:
    bool Init() override;
    void Update(CStateMachine* machine) override;
    static CState* ChangeState2Hurt(CStateMachine* machine);
    static CState* ChangeState2Bundle(CStateMachine* machine);
    static CState* ChangeState2Init(CStateMachine* machine);
};
