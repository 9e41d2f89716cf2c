#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The cat sits on the hero it caught and bites.
class CSkarnixBite : public CActorState, public NoParamSingleton<CSkarnixBite>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeBiteToBounce(CStateMachine* machine);
};
