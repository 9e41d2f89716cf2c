#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

class CWorm;

// The teleporter: the hero beams out at a transfer trigger and beams in at
// its destination, in this level or the next one's start. Nothing hurts,
// holds or kills him meanwhile.
class CWormStateTransfer : public CWormState, public NoParamSingleton<CWormStateTransfer>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The beam-in is over: the wait state, or flying in a falling level.
    static CState* ChangeToWait(CStateMachine* machine);

private:
    static void BeamIn(CWorm* hero);
};
