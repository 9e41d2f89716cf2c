#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// On its platform the cat takes aiming poses for 5 to 10 s, then shoots.
class CSkarnixAiming : public CActorState, public NoParamSingleton<CSkarnixAiming>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFunctionToShoot(CStateMachine* machine);
};
