#pragma once

#include "ai/framework/CActor.h"

class UniqueTimer;

// The honeycomb's tuning, from "honeycomb_params", read by the first
// honeycomb refreshed: the time between hatches (ms), how near a hero must
// be for one (px), how many swarms it owns (a negative count gives none),
// its wince after a hit (ms) and its fall when dead (px/s). 0 until read.
extern float HONEYCOMB_INTERVAL;
extern float HONEYCOMB_ATTACK_RANGE;
extern float HONEYCOMB_MAX_SWARM;
extern float HONEYCOMB_HURT_TIME;
extern float HONEYCOMB_DROP_SPEED;

// A honeycomb of the thorn levels, built for CLASS_ID 64. While a hero is
// near it hatches one of its swarms at a time, as long as one is free. Hits
// cost it HP, then it winces a while without taking more; dead, it drops
// and bursts on ordinary ground, out of play for good. Its swarms fly on.
//
// Record fields: the standard ones, FLAGS bit 0 its facing (1 right).
class CHoneycomb : public CActor
{
public:
    static constexpr int CLASS_ID = 64;
    static constexpr int RECORD_FLAGS = 4;

    enum Anim
    {
        ANIM_IDLE = 0,
        ANIM_HURT = 1,
    };

    CHoneycomb();

    // The honeycomb of a state machine; another actor's machine stops with
    // "false".
    static CHoneycomb* CastPointer(CStateMachine* machine);

    // Record and sprite, facing, then Init(); the framework's result.
    bool Init(const short* record) override;
    // Its sprite, then its swarms, built once, dead; false when a sprite
    // fails to load.
    bool LoadRes() override;
    // The hatch timer runs on in every state, then the framework's update.
    void Update() override;
    // Landing on ordinary ground only; the current state is asked first.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    // The framework's activation, mirrored when facing right, state Init.
    void Activate() override;
    void RefreshLua() override;
    using CActor::Init;
    // Still, tuning read, swarm list sized, timer taken, sprite playing.
    bool Init() override;
    // The level deletes the swarms: the list is only emptied.
    bool Release() override;
    virtual void ResetActorState();

    // A hero is within range, a swarm is free and the timer has run out;
    // the timer restarts then.
    bool CanHatch();
    // The first free swarm hatched at its spawn point.
    void Hatch();
    // A hit this frame costs its damage, with "SFX/FART4"; true then.
    bool CheckAttack();
    // The end of the fall: out of play, hidden, three sparks around it.
    void Burst();

    UniqueTimer* m_pTimer;
    float m_hurtTime;
    bool m_bGroundResponse;
    bool m_bLanded;
    unsigned int m_hatchTime;
};
