#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A green organ's lunge toward the nearest hero, for one play of its
// animation; walls do not stop it.
class CGreenOrganWormStateOrganAttack : public CActorState, public NoParamSingleton<CGreenOrganWormStateOrganAttack>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;

    static CState* Change_Normal(CStateMachine* machine);
    static CState* Change_Dead(CStateMachine* machine);
};
