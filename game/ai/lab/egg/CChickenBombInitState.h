#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The fly chicken's bomb: it hangs below and right of its owner and explodes
// after its fuse or at once when a hero hits it, hurting every hero in range
// and its owner too. It is not removed: the owner drops it again.
class CChickenBombInitState : public CActorState, public NoParamSingleton<CChickenBombInitState>
{
public:
    // Animation of the bomb's own sprite.
    static constexpr int ANIM_BOMB = 2;

    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
};
