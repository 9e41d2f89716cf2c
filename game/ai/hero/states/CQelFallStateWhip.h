#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The falling hero lashing the whip, steering on as it falls. A press
// during a lash queues the next.
class CQelFallStateWhip : public CWormState, public NoParamSingleton<CQelFallStateWhip>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
    // The whip's test, whatever the factor and the weapon: a target the lash
    // has not yet hit takes the whip's damage.
    int CheckAttacked(CActor* hero, CAttackable* target, int damageFactor, int weapon) override;

    // The whip is back at rest.
    static CState* IsWait(CStateMachine* machine);

private:
    static void UpdateLashes(CWorm* hero);
    static void Strike(CWorm* hero);
};
