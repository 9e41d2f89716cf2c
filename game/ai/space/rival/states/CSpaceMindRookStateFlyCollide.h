#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A bump: the rival and the rocket it touched are pushed apart around the
// tube over the bump animation, and it flies on normally when that ends.
class CSpaceMindRookStateFlyCollide : public CActorState, public NoParamSingleton<CSpaceMindRookStateFlyCollide>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;

    static CState* CheckChange2Normal(CStateMachine* machine);
};
