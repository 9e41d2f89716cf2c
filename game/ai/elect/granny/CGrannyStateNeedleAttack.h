#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Throwing needles in pairs while a pair is free.
class CGrannyStateNeedleAttack : public CActorState, public NoParamSingleton<CGrannyStateNeedleAttack>
{
public:
    bool Init() override;
    void Update(CStateMachine* machine) override;
    static CState* ChangeState2Init(CStateMachine* machine);
};
