#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A launcher's ball, its only state. It flies toward its launcher's
// position. A rain ball hurts the heroes it touches and falls after a
// moment; a single ball falls at once, hurts the actor it is bound to (the
// egg cock, or the fly chicken) and that actor's projectiles, and bursts
// where it lands. Any ball bursts once it has lost its hit points.
class CLauncherBallState : public CActorState, public NoParamSingleton<CLauncherBallState>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // A single ball's damage: ENEMY_MULTIPLE x 20.
    static int SingleDamage();
};
