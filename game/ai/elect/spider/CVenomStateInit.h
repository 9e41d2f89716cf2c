#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The drop forming, hanging still until it lets go.
class CVenomStateInit : public CActorState, public NoParamSingleton<CVenomStateInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine*) override {}
    static CState* ChangeFun_NextState(CStateMachine* machine);
};
