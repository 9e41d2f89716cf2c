/*
 * Lets the dog hop without moving sideways: Init registers the three static checks, and Update
 * deals touch damage before handing over to the base class.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// One hop on the spot, hurting heroes it touches.
class CDogHopping : public CActorState, public NoParamSingleton<CDogHopping>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFunctionToHurt(CStateMachine* machine);
    static CState* ChangeFunctionToWait(CStateMachine* machine);
    static CState* ChangeFunctionToBite(CStateMachine* machine);
};
