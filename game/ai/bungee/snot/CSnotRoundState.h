#pragma once

#include "ai/framework/CActorState.h"

class CBungeeWorm;
class CSnot;

// What the opponent's three round states share: the spin's hops and spray,
// the end of a throw-back, the rope's cycle and the arena's limits. Each
// round chooses its chase height and target and how it ends.
class CSnotRoundState : public CActorState
{
public:
    static constexpr float CHASE_NEAR = 49.0f;
    static constexpr float CHASE_FAR = 300.0f;
    static constexpr float BUMP_TIME = 500.0f;
    static constexpr int SPIN_DROP_INTERVAL = 70;
    static constexpr int SPIN_DROP_DELAY = 60000;
    static constexpr int SPIN_OVER = -60000;

    // At the top start point, falling, after main player 0 (main player 1
    // when two play and the first is game over).
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;
    bool Init() override { return true; }
    bool Release() override { return true; }

protected:
    // The height the opponent keeps to; vy0 its speed before this update.
    virtual float ChaseHeight(CSnot& snot, CBungeeWorm& hero, float vy0) = 0;
    // A chase towards the round's target.
    virtual void Chase(CSnot& snot, CBungeeWorm& hero, float ty) = 0;
    virtual void OnSpinEnd(CSnot& snot, CBungeeWorm& hero, float ty) = 0;
    // The round's part of a throw-back's end, before the common one.
    virtual void OnBumpEnd(CSnot& snot, CBungeeWorm& hero, float ty) = 0;
    // One step of the chase.
    virtual void UpdateChase(CSnot& snot, CBungeeWorm& hero, float ty) = 0;
    virtual void BeforeLeavingPhase(CSnot&, CBungeeWorm&, int, float) {}
    virtual void AfterLeavingPhase(CSnot&, CBungeeWorm&, int, float) {}
    // The first climbing stroke ends at the climbing speed.
    virtual bool SetsClimbSpeed() const { return false; }
    // A spin or a throw-back that ends at the bottom starts the climb.
    virtual bool ClimbsAfterBump() const { return false; }
    // The opponent's rope snapped a second ago.
    virtual void EndOfRound(CSnot& snot);

    // Within reach of the chase height at the hero's stroke: the chase ends
    // riding along with the hero; true when it did.
    static bool Arrive(CSnot& snot, CBungeeWorm& hero, float ty);
    // The vertical speed kept to the chase height (with the hero's boosts
    // when asked).
    static void MatchHeight(CSnot& snot, CBungeeWorm& hero, float ty, bool boosts);

private:
    void UpdateSpin(CSnot& snot, CBungeeWorm& hero, float ty, float vx0, unsigned dt);
    void UpdateBump(CSnot& snot, CBungeeWorm& hero, float ty, float vx0, unsigned dt);
    void UpdatePhase(CSnot& snot, CBungeeWorm& hero, float ty, unsigned dt);
    void LeavePhase(CSnot& snot, CBungeeWorm& hero, int next, float ty);
    // After a spin or a throw-back: the animation of the stroke, and the top
    // rest is over.
    void AfterRecovery(CSnot& snot);
};
