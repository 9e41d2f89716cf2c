#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The suited hero whipping on the ground. A press during a lash or its
// return queues one more lash.
class CWormStateWhip : public CWormState, public NoParamSingleton<CWormStateWhip>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
    bool CanCreateCheckPoint(CActor*) override { return true; }
    // The whip's test; a snowman it hits also throws its sparks.
    int CheckAttacked(CActor* hero, CAttackable* target, int damageFactor, int weapon) override;

    // A return animation ran out with no lash queued.
    static CState* IsWait(CStateMachine* machine);

private:
    static void UpdateLashes(CWorm* hero);
    static void Lash(CWorm* hero);
};
