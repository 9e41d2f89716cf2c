#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The first stage: floating notes, at most NORMAL_SHOOT_NUM at a time.
class CMusicCatInitState : public CActorState, public NoParamSingleton<CMusicCatInitState>
{
public:
    bool Init() override;
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;

    static CState* ChangeToQuickState(CStateMachine* machine);
};
