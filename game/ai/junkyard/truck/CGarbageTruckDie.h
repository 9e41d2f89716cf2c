#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CGarbageTruckBoss;

// The wreck: an explosion every 300 ms; once the wreck animation has ended
// and more than a second has passed the boss is out of play, its banded
// triggers off and the level's caption shown. Leaving it (when the level
// takes the removed boss out) earns player 0 the truck's achievement.
class CGarbageTruckDie : public CActorState, public NoParamSingleton<CGarbageTruckDie>
{
public:
    // Explosions this far apart, ms.
    static constexpr unsigned EXPLOSION_INTERVAL = 300;
    // The boss stays at least this long, ms.
    static constexpr unsigned WRECK_TIME = 1000;
    static constexpr int TEXT_EFFECT = 12;
    static constexpr int ACHIEVEMENT = 0;

    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static void Explode(CGarbageTruckBoss* boss);
};
