#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Flinching from a hit: its body hurts nobody and further hits are lost
// until it has played out on the ground; a fall ends without a splash.
class COrganBossHurt : public CActorState, public NoParamSingleton<COrganBossHurt>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
};
