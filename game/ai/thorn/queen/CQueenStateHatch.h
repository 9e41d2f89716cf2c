#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The opening gapes; when its animation has ended the swarms come out.
class CQueenStateHatch : public CActorState, public NoParamSingleton<CQueenStateHatch>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
