#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Destroyed: the effect and sound play once and the fish leaves play in the
// frame of the hit.
class CIronFishdDead : public CActorState, public NoParamSingleton<CIronFishdDead>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
