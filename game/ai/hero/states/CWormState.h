#pragma once

#include "ai/framework/CActorState.h"

class CActor;
class CAttackable;
class CWorm;

// A state of the hero: an actor state with the hero's hooks for weapon hits,
// rebirth points and being dragged into view.
class CWormState : public CActorState
{
public:
    // Tests a weapon (0 whip, 1 gun, 2 plasma) against one target; whip and
    // gun hits only go into the hit list, plasma hurts at once.
    virtual int CheckAttacked(CActor* hero, CAttackable* target, int damageFactor, int weapon);
    // Tests and applies a hit at once.
    virtual int DoAttacked(CActor* hero, CAttackable* target, int damageFactor, int weapon);
    virtual bool CanCreateCheckPoint(CActor*) { return false; }
    // True refuses the drag (or handles it).
    virtual bool DragCallBack(CActor*, float, float) { return false; }

protected:
    // How the ground states begin their update: Slide down fast ground keeps
    // a fast slide going, steered by left and right; other standable ground
    // ends one.
    static void UpdateGroundPrelude(CWorm* hero, bool left, bool right);
};
