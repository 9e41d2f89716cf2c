#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Swinging on its thread, watching for heroes below.
class CSpiderStateMove : public CActorState, public NoParamSingleton<CSpiderStateMove>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    static CState* ChangeFun_NextState(CStateMachine* machine);
};
