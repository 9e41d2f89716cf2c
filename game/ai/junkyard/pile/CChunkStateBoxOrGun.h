#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The pile flinching from a hit or a smash before it spits.
class CChunkStateBoxOrGun : public NoParamSingleton<CChunkStateBoxOrGun>, public CActorState
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    // The flinch is over.
    static CState* ChangeState2Shoot(CStateMachine* machine);
};
