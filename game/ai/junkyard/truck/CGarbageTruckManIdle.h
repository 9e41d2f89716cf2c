#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The man waits on the truck, turning round with a thump at the end of each
// pass of his animation, until a hero touches the truck or the first hit,
// or low HP, sets him stamping.
class CGarbageTruckManIdle : public CActorState, public NoParamSingleton<CGarbageTruckManIdle>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFunctionToShake(CStateMachine* machine);
    static CState* ChangeFunctionToStamp(CStateMachine* machine);
};
