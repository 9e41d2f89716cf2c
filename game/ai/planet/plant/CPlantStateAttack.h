#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A bite: a hero still touching it is bitten again each update and the bite
// starts over; hits are not felt meanwhile.
class CPlantStateAttack : public CActorState, public NoParamSingleton<CPlantStateAttack>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The companion answered being taken.
    static CState* ChangeFunctionToBind(CStateMachine* machine);
    // The bite has played.
    static CState* ChangeFunctionToInit(CStateMachine* machine);
};
