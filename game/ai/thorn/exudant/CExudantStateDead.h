#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Venom bursts, an egg goes at once; then out of play, hidden, back at its spawn point.
class CExudantStateDead : public CActorState, public NoParamSingleton<CExudantStateDead>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
