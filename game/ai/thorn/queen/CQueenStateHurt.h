/*
 * Declares the flinch as a state shared by all queens; it has no fields, as the clock it runs on
 * is the queen's own.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Flinching for her hurt time, taking no further hits.
class CQueenStateHurt : public CActorState, public NoParamSingleton<CQueenStateHurt>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
