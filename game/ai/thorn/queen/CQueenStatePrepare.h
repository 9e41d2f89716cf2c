/*
 * Declares the swelling as a state shared by all queens; clock and wait are kept in the queen, so
 * it needs no fields.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Swelling for a random time before she hatches.
class CQueenStatePrepare : public CActorState, public NoParamSingleton<CQueenStatePrepare>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
