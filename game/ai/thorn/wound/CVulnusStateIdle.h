/*
 * Declares the singleton resting state; the elapsed time is kept in CVulnus, because one object
 * serves every wound.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Resting between throws; any hit kills it.
class CVulnusStateIdle : public CActorState, public NoParamSingleton<CVulnusStateIdle>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
