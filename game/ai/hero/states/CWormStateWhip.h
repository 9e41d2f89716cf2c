#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The lash and its return by direction, 0 up .. 4 down, and how far the
// whip looks for a target by itself.
extern const int WORM_WHIP_STAND_ANIM_ID[5];
extern const int WORM_WHIP_BACK_STAND_ANIM_ID[5];
extern const float WORM_WHIP_AUTO_CHECK_RANGE;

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
