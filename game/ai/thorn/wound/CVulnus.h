#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IVulnus.h"
#include "ai/thorn/exudant/ExudantThrower.h"

class UniqueTimer;

// The wound's tuning, from "vulnus_params", read by the first wound
// refreshed: the time in Idle before each throw (ms) and how many swarms a
// wound owns (a negative count gives none). 0 until read.
extern float VULNUS_INTERVAL;
extern int VULNUS_MAX_SWARM;

// A wound in the flesh of the thorn levels, built for CLASS_ID 70. Out of
// play until the maggot dies; in play it throws one of its two blobs at a
// fixed interval, venom or an egg at random; a landed egg hatches one of its
// free swarms where it lies. One hit of any kind kills it: it stops throwing
// and can no longer be attacked, until it is activated again.
//
// Record fields: the standard ones, FLAGS bit 0 its facing (1 right).
class CVulnus : public CActor, public IVulnus
{
public:
    static constexpr int CLASS_ID = 70;
    // Idle and dead, played once; the throw, played once.
    static constexpr int ANIM_IDLE = 3;
    static constexpr int ANIM_THROW = 4;
    // Its blobs: index 0 venom, index 1 egg.
    static constexpr int BLOB_COUNT = 2;

    CVulnus();
    ~CVulnus() override;

    // The wound of a state machine; a null machine stops with "false".
    static CVulnus* CastPointer(CStateMachine* machine);

    // Blobs, then itself.
    void Draw() override;
    // Its record and sprite, facing, Init(), then its two blobs and its
    // swarms; false when any sprite fails to load.
    bool Init(const short* record) override;
    // False when its sheet is missing or broken, rather than stopping the game.
    bool LoadRes() override;
    // The framework's reset, but HP, flags and the removed flag kept.
    void Reset() override;
    // Blobs, then itself.
    void Update() override;
    bool IsDead() override { return m_bRemoved; }
    bool HasCollision() override { return true; }
    // The framework's activation, mirrored when facing right, state Init,
    // open to attacks again.
    void Activate() override;
    // Thrown blobs brought into play, then the framework's test.
    bool CheckActivate(float cx, float cy) override;
    // Blobs done taken out, then the framework's test.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    // Still, tuning read, swarm pool sized, out of play, sprite playing.
    bool Init() override;
    // Deletes its blobs (the level deletes the swarms).
    bool Release() override;
    virtual void ResetActorState();

    bool IsVulnerable() const override { return m_bCanBeAttacked; }

    // A hit this frame costs its damage; true then.
    bool CheckAttack();
    // One throw: venom or egg by Rand() % 2, with "SFX/BUBBLES3".
    void Attack();
    // An egg has landed and a swarm is free.
    bool CanHatch();
    // The first free swarm hatched at the egg's position.
    void Hatch();

    UniqueTimer* m_pTimer;
    float m_idleTime;
    CExudantThrower m_exudants;
    bool m_bCanBeAttacked;
};
