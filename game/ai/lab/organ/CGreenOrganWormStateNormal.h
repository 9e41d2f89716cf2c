#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A green organ waiting: it blinks once per activation, becomes a target,
// then lunges each time its clock reaches the wait time.
class CGreenOrganWormStateNormal : public CActorState, public NoParamSingleton<CGreenOrganWormStateNormal>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;

    static CState* Change_Dead(CStateMachine* machine);
    static CState* Change_OrganAttact(CStateMachine* machine);
};
