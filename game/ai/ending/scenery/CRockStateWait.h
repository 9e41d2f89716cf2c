#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The rock as it stands through the ending, until the credits have ended.
class CRockStateWait : public CActorState, public NoParamSingleton<CRockStateWait>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
