#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Hit from behind: the hit costs hit points, a second whip hit during the
// first reaction costs them again; then back to the start, or dying.
class CGrannyStateHurt : public CActorState, public NoParamSingleton<CGrannyStateHurt>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    static CState* ChangeState2Die(CStateMachine* machine);
    static CState* ChangeState2Init(CStateMachine* machine);
};
