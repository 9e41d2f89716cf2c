#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A green organ's death animation; then it bursts (body attack) or hides and
// lets out its worms.
class CGreenOrganWormStateDead : public CActorState, public NoParamSingleton<CGreenOrganWormStateDead>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
