#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A bottle thrown by a bottle monkey (its owner), its only state. It flies
// in an arc the way the monkey faces; the first hero it meets is hurt and it
// vanishes; landing on the floor it breaks. Only its first floor contact
// counts: one against a wall leaves it falling through everything.
class CThrowBottleState : public CActorState, public NoParamSingleton<CThrowBottleState>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;

    // int(ENEMY_MULTIPLE x 5), whatever the difficulty.
    static int Damage();
};
