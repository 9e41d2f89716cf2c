#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

class CBungeeWorm;

// The bungee hero's one state: the rope's cycle from the top to the bottom and
// back, the player's steering, boosts and dashes, the recovery from a
// throw-back and, in two-player play, the follower dragged along with the
// leader.
class CWormStateBungee : public CActorState, public NoParamSingleton<CWormStateBungee>
{
public:
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;
    bool Init() override { return true; }
    bool Release() override { return true; }
    // The player's keys over dt ms.
    virtual void MoveWormAndCamera(CStateMachine* machine, unsigned dt);
    // The follower hero (player index not 0) dragged along with the leader.
    void ChaseCamera(CStateMachine* machine);

private:
    // The rope's slack has stopped the hero near the top.
    static void ArriveAtTop(CBungeeWorm* worm);
    static void RestAtTop(CBungeeWorm* worm, unsigned dt);
    // Out of the round: the fade, the removal and the round's reset.
    static void Finish(CBungeeWorm* worm, unsigned dt);
    static void BoostOnePlayer(CBungeeWorm* worm);
    static void BoostTwoPlayers(CBungeeWorm* worm);
};
