#pragma once

#include "ai/framework/CActor.h"
#include "ai/thorn/exudant/ExudantThrower.h"

class UniqueTimer;

// The maggot's tuning, from "maggot_params", read by the first maggot built;
// 0 until read. MAGGOT_HURT_TIME: ms it rears after a throw, taking no hits;
// MAGGOT_ATTACK_RANGE: px along x that main player 0 must be away for a hit
// to make it throw.
extern float MAGGOT_HURT_TIME;
extern float MAGGOT_ATTACK_RANGE;

// The fat grub of the thorn levels, built for CLASS_ID 68. It never attacks
// by itself: shot from afar it turns to the shooter and throws its eight
// blobs in a fan, venom and eggs in turn; at 0 hit points it bursts them all
// as venom both ways and changes the level around it (Destroy), until the
// burst has left play and it is taken out, saving achievement 12.
//
// Record fields: FLAGS bit 0, its spawn facing (1 right); BANDED_TRIGGERS,
// the triggers its death switches over (boss triggers off, the others on;
// while it lives the others stay off).
class CMaggot : public CActor
{
public:
    static constexpr int CLASS_ID = 68;
    static constexpr int RECORD_FLAGS = 4;
    static constexpr int EXUDANT_COUNT = CExudantThrower::LAUNCH_DELAY_COUNT;
    static constexpr int ACHIEVEMENT_ID = 12;

    enum Anim
    {
        ANIM_IDLE = 3,
        ANIM_HURT = 4,
    };

    CMaggot();
    ~CMaggot() override;

    // The maggot of a state machine; a null or foreign machine stops with "false".
    static CMaggot* CastPointer(CStateMachine* machine);

    // Its blobs behind it, then itself.
    void Draw() override;
    // The record's fields and sprite, facing by FLAGS bit 0, then Init().
    bool Init(const short* record) override;
    // Its sprite, then its eight blobs; false when one of them fails.
    bool LoadRes() override;
    // The framework's reset, but HP, flags and the removed flag kept: a
    // maggot that died stays out of play.
    void Reset() override;
    // Its clock, its blobs, then itself.
    void Update() override;
    // Only the first contact with level geometry counts.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    // Mirrored exactly when facing right, state Init.
    void Activate() override;
    // Every frame, active or not: its death's changes or its triggers kept
    // off, the blobs due launched, then the framework's test.
    bool CheckActivate(float cx, float cy) override;
    // Every frame: the blobs done taken out, the end of the burst noted,
    // then the framework's test.
    bool CheckInActivate(float cx, float cy) override;
    // Hit points from "MAGGOT" on every call; the tuning once per class.
    void RefreshLua() override;
    bool Init() override;
    bool Release() override;
    virtual void ResetActorState();

    // The frame's hit, if any, off its hit points, with its puff and cry.
    bool CheckAttack();
    // Throws every blob: a fan in front of it, or the death burst.
    void Attack(bool deathBurst);
    // Its death's changes to the level; run again every frame while dead.
    void Destroy();
    // Faces that way, drawn mirrored exactly when facing right.
    void SetFacing(bool right);

    UniqueTimer* m_pTimer;
    float m_hurtTime;
    // The first contact with level geometry is still to come.
    bool m_bGroundContact;
    // ms of its own updates: it stops while the maggot is out of play.
    int m_time;
    CExudantThrower m_exudants;
    int m_throwTime;
    bool m_bThrowing;
    bool m_bDeathThrow;
    bool m_bDeathThrowDone;

private:
    unsigned IntervalMs() const;
    // A blob's speed along x in a fan thrown ahead, or in the burst.
    float FanSpeedX(int kind) const;
    static float BurstSpeedX();
};
