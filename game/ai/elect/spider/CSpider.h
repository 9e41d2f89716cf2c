#pragma once

#include "ai/framework/CActor.h"

class CVenom;
class UniqueTimer;

// The spider's tuning, from "spider_params", read by the first spider built;
// 0 until read. SPIDER_HURT_TIME: ms after an accepted hit in which further
// hits are shrugged off; SPIDER_FALL_G: px/s^2 a dead spider drops with;
// SPIDER_VENOM_NUM: read for the spiders' young, unused here.
extern float SPIDER_HURT_TIME;
extern float SPIDER_FALL_G;
extern int SPIDER_VENOM_NUM;

// The electric world's hanging spider, built for CLASS_ID 103. It lets itself
// down on its thread, then swings on it like a pendulum, hurts a hero it
// touches and drops venom on a hero standing below on the line of its
// thread. It owns its venom drops: the level never sees them.
//
// Record fields: FLAGS bit 0, spawn facing right; GOSSAMER_MIN, px below the
// spawn point it starts; GOSSAMER_MAX, the thread's length; GOSSAMER_ANGLE,
// the swing's amplitude in degrees; FALL_VELOCITY, px/s it lets down at;
// VELOCITY, px/s at the bottom of the swing; ATTACK_NUM, venoms a volley.
// A thread length or amplitude of 0 or less leaves it hanging still: it
// neither swings nor aims.
class CSpider : public CActor
{
public:
    static constexpr int CLASS_ID = 103;
    enum Field
    {
        RECORD_FLAGS = 4,
        RECORD_GOSSAMER_MIN = 39,
        RECORD_GOSSAMER_MAX = 40,
        RECORD_GOSSAMER_ANGLE = 41,
        RECORD_FALL_VELOCITY = 42,
        RECORD_VELOCITY = 43,
        RECORD_ATTACK_NUM = 44,
    };
    enum Anim
    {
        ANIM_HANG = 0,
        ANIM_LET_DOWN = 1,
        ANIM_SWING = 2,
        ANIM_HURT = 3,
        ANIM_DIE = 4,
        ANIM_ATTACK = 5,
    };
    // The attack animation's frame at which the venom leaves.
    static constexpr int DROP_FRAME = 15;
    // Half the width of the aim's window about the thread's line, px.
    static constexpr int AIM_WINDOW = 9;
    static constexpr const char* DEATH_SOUND = "SFX/CRASH2";

    CSpider();
    ~CSpider() override;

    // The spider of a state machine; a null or foreign machine stops with "false".
    static CSpider* CastPointer(CStateMachine* machine);

    // Its thread while alive, its venoms, then itself.
    void Draw() override;
    // The record, the sprite, then one venom more than a volley drops;
    // false when the sprite or a venom fails.
    bool Init(const short* record) override;
    // The sprite, which must hold every animation the spider plays.
    bool LoadRes() override;
    // Its hurt clock, its venoms, then itself.
    void Update() override;
    // Level geometry of ground type 2 pushes it out; a push up lands it.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    void Activate() override;
    // Its dropped venoms activated, then the framework's test.
    bool CheckActivate(float cx, float cy) override;
    // Its spent venoms deactivated, then the framework's test.
    bool CheckInActivate(float cx, float cy) override;
    // Hit points from "SPIDER" on every call; the tuning once per class.
    void RefreshLua() override;
    bool Init() override;
    // Its venoms deleted, each body taken out of the world first.
    bool Release() override;
    virtual void ResetActorState();

    // The pendulum: keeps it on its thread and sets its pull and tilt.
    void ComputeTrack();
    // Hurts the first hero it touches, then starts a volley at the first
    // hero below on the line of its thread while it swings outward.
    void CheckAttack();
    // At the attack's drop frame, drops a free venom from its tip.
    void Attack();
    // The frame's hit, unless within its hurt time; true when taken.
    bool CheckBeAttack();
    // The thread is long enough and the swing wide enough to swing on.
    bool CanSwing() const;
    // The frame its current animation shows, or -1.
    int ShownFrame() const;

    UniqueTimer* m_pTimer;
    bool m_bLanded;
    bool m_bAttacking;
    bool m_bVenomDropped;
    // ms since the last accepted hit, or since it was built.
    unsigned m_hurtTime;
    int m_nVenomLeft;
    int m_nVenomPerAttack;
    // Sprite tilt, radians.
    float m_fAngle;
    float m_fGossamerMin;
    float m_fGossamerMax;
    float m_fGossamerAngle;
    float m_fVelocity;
    float m_fSwingAccel;
    float m_fFallVelocity;
    // Owned.
    vuz::core::array<CVenom*> m_venoms;
};
