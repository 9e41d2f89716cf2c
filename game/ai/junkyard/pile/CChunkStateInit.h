#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The pile while nothing is brought in: it wakes, then rests.
class CChunkStateInit : public NoParamSingleton<CChunkStateInit>, public CActorState
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The magnet brings goods in.
    static CState* ChangeState2Push(CStateMachine* machine);
    // A smash (which costs HP here) or a hit on the pile.
    static CState* ChangeState2BoxOrGun(CStateMachine* machine);
};
