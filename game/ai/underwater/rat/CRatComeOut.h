#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Out of the cage: shown, running out, dropping and running on.
class CRatComeOut : public CActorState, public NoParamSingleton<CRatComeOut>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFunctionToWait(CStateMachine* machine);
};
