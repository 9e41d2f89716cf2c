#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The dive at the hero, ever faster forwards and down, until the raven is
// close above the target point (or pecks, or is hit).
class CRavenStateSwoopDown : public CActorState, public NoParamSingleton<CRavenStateSwoopDown>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeFun_Peck(CStateMachine* machine);
    static CState* ChangeFun_HurtOrDead(CStateMachine* machine);
    static CState* ChangeFun_Normal(CStateMachine* machine);
};
