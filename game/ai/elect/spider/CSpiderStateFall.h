#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Letting itself down to the end of its thread.
class CSpiderStateFall : public CActorState, public NoParamSingleton<CSpiderStateFall>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
