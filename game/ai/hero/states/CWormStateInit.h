#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero entering play: the first state of every activation. It holds the
// hero where it stands while its arrival animation plays.
class CWormStateInit : public CWormState, public NoParamSingleton<CWormStateInit>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    // The hero does not move in this state.
    void Update(CStateMachine*) override {}
    bool Init() override;
    bool Release() override;
    bool DragCallBack(CActor*, float, float) override { return true; }

    // Once the arrival animation has ended (at once without one): the wait
    // state, or the falling level's fly state.
    static CState* InitToWait(CStateMachine* machine);
};
