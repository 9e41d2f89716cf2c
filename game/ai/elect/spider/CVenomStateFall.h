/*
 * Declares the drop's falling state as one shared object; what differs between drops is kept in
 * the actor behind the machine.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Falling, tilted along its flight.
class CVenomStateFall : public CActorState, public NoParamSingleton<CVenomStateFall>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    static CState* ChangeFun_NextState(CStateMachine* machine);
};
