#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Her waking animation once, still, deaf to hits, until a maggot's death
// has given her HP.
class CQueenStateInit : public CActorState, public NoParamSingleton<CQueenStateInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine*) override {}

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
