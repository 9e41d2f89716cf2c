#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero squatting while down is held; it may turn but not move.
class CWormStateSquat : public CWormState, public NoParamSingleton<CWormStateSquat>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
    bool CanCreateCheckPoint(CActor*) override { return true; }

    // Down let go: at once while still going down, else once stood up.
    static CState* IsWait(CStateMachine* machine);
};
