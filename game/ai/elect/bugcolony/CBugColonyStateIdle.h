/*
 * Declares the colony's timed pause as a singleton state; the countdown lives in the colony, so
 * the state holds no time of its own.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The colony waits BUG_IDLETIME, then attacks.
class CBugColonyStateIdle : public CActorState, public NoParamSingleton<CBugColonyStateIdle>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* IsAttack(CStateMachine* machine);
};
