/*
 * Declares a pass-through state: IsWait hands the organ to the normal state whenever it is asked,
 * and leaving needs no clean-up.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A green organ just activated: still, facing left.
class CGreenOrganWormStateInit : public CActorState, public NoParamSingleton<CGreenOrganWormStateInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;

    static CState* IsWait(CStateMachine* machine);
};
