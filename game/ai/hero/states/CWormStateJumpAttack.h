#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero lashing the whip in the air; also its flight after letting go of
// a swing. One press during a lash queues one more lash.
class CWormStateJumpAttack : public CWormState, public NoParamSingleton<CWormStateJumpAttack>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool Init() override;
    bool Release() override;
    // The whip's test, whatever the factor and the weapon.
    int CheckAttacked(CActor* hero, CAttackable* target, int damageFactor, int weapon) override;
    // A target not yet hit by this lash takes the whip's damage.
    int CheckAttacked(CActor* hero, CAttackable* target);

    // The last lash has run out: falling on in the jump state (or the
    // falling level's fly state).
    static CState* IsFall(CStateMachine* machine);
    // In an electric fan's stream: the lash goes on in the blown-whip state.
    static CState* IsBlown(CStateMachine* machine);

    // The crack at the whip's tip on the frames that show it; the air adds
    // a frame of its own lash.
    static void PlayWhipFlash(CWorm* hero, bool inTheAir);

    // The lashes of a press and the presses queued during them, shared with
    // the whip in the wind; true when a new lash started this frame.
    static bool UpdateLashes(CWorm* hero);

private:
    static void Lash(CWorm* hero);
};
