#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Bouncing notes, faster and more of them; in the last stage floating or
// bouncing at random.
class CMusicCatQuickState : public CActorState, public NoParamSingleton<CMusicCatQuickState>
{
public:
    bool Init() override;
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;

    static CState* ChangeToCrazyState(CStateMachine* machine);
};
