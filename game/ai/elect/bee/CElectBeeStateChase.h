#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Flying to the hover point over its hero, stinging him on the way.
class CElectBeeStateChase : public CActorState, public NoParamSingleton<CElectBeeStateChase>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
