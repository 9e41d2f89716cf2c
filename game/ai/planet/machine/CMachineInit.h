#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Rolling between its bounds, falling onto the ground, hurting the heroes it
// touches and taking hits.
class CMachineInit : public CActorState, public NoParamSingleton<CMachineInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Its hit points are used up.
    static CState* ChangeFunctionToDead(CStateMachine* machine);
};
