#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CAttachActor;

// The junk dropped from the top of the view onto a hero while the man
// stamps: it bounces once, lightly, sinks through the ground, and drops
// again above the hero nearest the truck once it fell out of the view and
// the truck shows the fourth step from the end of its animation. A hero's
// hit flips it and knocks it away, harmless.
class CGarbageTrumpState : public CActorState, public NoParamSingleton<CGarbageTrumpState>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // The one bounce on level ground; every contact counts as handled.
    bool CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point) override;

    // The steps from the end of the truck's animation at which junk drops again.
    static constexpr int REDROP_STEPS_FROM_END = 4;
};
