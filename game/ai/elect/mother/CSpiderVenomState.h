#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A baby spider's venom drop in flight: it splashes on a hero it meets or
// where it lands on the level's ground, turned along its flight, and is
// removed once the splash ends. It takes every contact itself.
class CSpiderVenomState : public CActorState, public NoParamSingleton<CSpiderVenomState>
{
public:
    enum Anim
    {
        ANIM_FLY = 0,
        ANIM_SPLASH = 1,
    };
    // The ground boxes it lands on.
    static constexpr unsigned GROUND_CATEGORY = 2;

    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;
};
