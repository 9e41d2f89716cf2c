#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A strike: open to every weapon; a visible hero it touches is cut in two.
class CCentipedeStateAttack : public CActorState, public NoParamSingleton<CCentipedeStateAttack>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
};
