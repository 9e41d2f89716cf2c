#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Giggling at her spawn point until the hero's figure has courted her.
class CBeautyStateWait : public CActorState, public NoParamSingleton<CBeautyStateWait>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
