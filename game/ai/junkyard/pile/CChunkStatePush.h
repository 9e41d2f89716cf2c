#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The pile pushing while the magnet brings goods in.
class CChunkStatePush : public NoParamSingleton<CChunkStatePush>, public CActorState
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The goods are falling or the magnet returns.
    static CState* ChangeState2Init(CStateMachine* machine);
    // As while resting.
    static CState* ChangeState2BoxOrGun(CStateMachine* machine);
};
