#pragma once

#include "ai/framework/CActor.h"

class UniqueTimer;

// The swarm's tuning, from "swarm_params", read by the first swarm refreshed:
// speeds in px/s (upper limits only), accelerations in px/s^2, ranges in px,
// the turn interval in ms. 0 until read.
extern float SWARM_SPEED_X;
extern float SWARM_SPEED_Y;
extern float SWARM_ACCELERATE_X;
extern float SWARM_ACCELERATE_Y;
extern float SWARM_FLY_MID_RANGE;
extern float SWARM_FLY_RANGE;
extern float SWARM_FLY_TURN_INTERVAL;

// A small bee swarm, never placed in a level: a hatcher (see SwarmHatcher.h)
// builds a pool of them, dead, and revives one at a time. A living swarm
// homes in on the first hero when near or far and wanders at random in the
// band between, stings the first hero it touches and dies, dies to any hit
// and when it strays far out of view. A dead swarm is free to be hatched.
class CSwarm : public CActor
{
public:
    static constexpr int CLASS_ID = 65;
    // Every state shows it.
    static constexpr int ANIM_FLY = 4;

    // Bits of m_orientation.
    enum Orientation
    {
        ORIENT_DOWN = 1,
        ORIENT_UP = 2,
        ORIENT_LEFT = 4,
        ORIENT_RIGHT = 8,
    };

    CSwarm();
    ~CSwarm() override;

    // The swarm of a state machine; another actor's machine stops with "false".
    static CSwarm* CastPointer(CStateMachine* machine);

    // The record's fields and sprite (false without it); then dead, still,
    // facing by FLAGS bit 0, sprite playing.
    bool Init(const short* record) override;
    // False when its sheet is missing or broken, rather than stopping the game.
    bool LoadRes() override;
    // Steering towards or around the first hero, then the framework's update.
    void Update() override;
    // The one bounce off level geometry.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    // Dead, or free for the next hatch.
    bool IsDead() override { return m_bRemoved; }
    bool HasCollision() override { return true; }
    // The framework's activation, drawn mirrored when facing right, state Init.
    void Activate() override;
    // A living swarm activates wherever it is.
    bool CheckActivate(float cx, float cy) override;
    // The framework's test; a swarm that leaves the view dies.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    bool Init() override { return true; }
    bool Release() override { return true; }
    virtual void ResetActorState();

    // The acceleration and the speed limits for m_orientation.
    void SetOrientationInfo();
    // Homing or, within the band around main player 0, a random direction.
    void ComputeNextOrientation();
    // The world boxes of the swarm and main player i overlap strictly.
    bool IsCollisionWithHero(int i);
    // Alive again where it stands, full HP, a random main player its target.
    void Reborn();
    // A hit this frame kills it (sparks for the whip's); true then.
    bool CheckAttack();
    // Stings the first main player it touches and dies; true then.
    bool Attack();
    // Distance to main player m_targetPlayer; -1 without one.
    float TargetDistance();

    UniqueTimer* m_pTimer;
    float m_flyTime;
    bool m_bGroundBounce;
    int m_orientation;
    int m_targetPlayer;
};
