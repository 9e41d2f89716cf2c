#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The start: the rival sets off at a third of its normal speed and flies
// normally from the same frame on.
class CSpaceMindRookStateFlyInit : public CActorState, public NoParamSingleton<CSpaceMindRookStateFlyInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;

    static CState* CheckChange2Normal(CStateMachine* machine);
};
