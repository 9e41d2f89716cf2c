#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The rock's fall, drawn by its animations 0, 1, 2 and 4 played once each,
// one step per frame at most. Final.
class CRockStateFall : public CActorState, public NoParamSingleton<CRockStateFall>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Never leaves.
    static CState* ChangeToNextState(CStateMachine* machine);
};
