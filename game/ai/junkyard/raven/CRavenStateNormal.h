#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The chase: the raven flies after the hero, keeping above it, touching it
// when they meet; from here it pecks, starts a swoop or is hit, in that order.
class CRavenStateNormal : public CActorState, public NoParamSingleton<CRavenStateNormal>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFun_Peck(CStateMachine* machine);
    static CState* ChangeFun_PrepareSwoopDown(CStateMachine* machine);
    static CState* ChangeFun_HurtOrDead(CStateMachine* machine);
};
