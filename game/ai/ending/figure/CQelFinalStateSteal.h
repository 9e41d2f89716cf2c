#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// After 2 s back beside its spawn point: it takes the crown (109), jumps
// (110), vanishes and ends the level. Final.
class CQelFinalStateSteal : public CActorState, public NoParamSingleton<CQelFinalStateSteal>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
