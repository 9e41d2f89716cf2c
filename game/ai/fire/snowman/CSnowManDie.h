#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CSnowMan;

// The dead snowman jumps up and falls through everything, bursting every
// 100 ms for 4 s; after 5 s it is out of play and its reward gem and
// transfer trigger come on. Leaving the state (when the level takes the
// snowman out) earns player 0 its achievement.
class CSnowManDie : public CActorState, public NoParamSingleton<CSnowManDie>
{
public:

    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // Nothing holds the dying snowman.
    bool CheckCollision(CStateMachine*, b2Shape*, const b2ContactPoint*) override { return true; }

    static void Burst(CSnowMan* snowman);
};
