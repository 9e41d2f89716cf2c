#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Hurt, the raven sheds feathers and recoils from the hero, facing it, for a
// while; it takes no hit meanwhile.
class CRavenStateHurt : public CActorState, public NoParamSingleton<CRavenStateHurt>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeFun_Normal(CStateMachine* machine);
};
