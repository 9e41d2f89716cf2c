/*
 * Declares a shared singleton state, so nothing that belongs to one particular blob may be kept in
 * it.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Waiting, still, until it is thrown.
class CExudantStateInit : public CActorState, public NoParamSingleton<CExudantStateInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
