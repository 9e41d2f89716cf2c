#pragma once

#include "ai/framework/CActor.h"

class CAttachActor;

// The intestine world's boss, built for CLASS_ID 92: a bag of guts that its
// boss trigger drops into a walled arena. It splashes acid where it lands
// and then, each time its last move has played out on the ground, squeezes
// a jet of acid at a hero within 250 px or leaps at a hero. Its body, the
// landing splash and the acid jets hurt the heroes (reported as kind 37).
// Whip, gun and plasma hits cost it their enemy-table damage; gun and
// plasma leave it untouchable for 2 s. At no hit points it bursts in blood,
// leaves, records its achievement and opens the next level.
//
// It never (de)activates by the camera; the boss trigger brings it in. Its
// eight pooled children load its own sprite.
//
// What a run trace may read: the current state (Show, Jump, Squeeze, Hurt,
// Dead), m_hp, m_bLanded, m_bSplashed, m_invincibleTime, m_jumpTarget, the
// position and velocity, and the flags of m_splash, m_acids and m_blood.
class COrganBoss : public CActor
{
public:
    static constexpr int CLASS_ID = 92;
    static const char* const SPRITE;
    static constexpr int ACID_COUNT = 3;
    static constexpr int BLOOD_COUNT = 4;
    static constexpr int ACHIEVEMENT_ID = 10;

    enum Anim
    {
        ANIM_SQUEEZE = 1,
        ANIM_JUMP_UP = 2,
        // The drop of its entrance and the fall of a jump.
        ANIM_FALL = 3,
        ANIM_LAND = 4,
        ANIM_HURT = 6,
        ANIM_DEATH = 7,
        // The children's: an acid jet, the landing splash, a flying blood
        // drop (a landed one shows 2).
        ANIM_ACID = 0,
        ANIM_SPLASH = 5,
        ANIM_BLOOD = 9,
    };

    // The arena the boss keeps to, and the right edge no hero passes while
    // it is in play.
    static constexpr float ARENA_LEFT = 14.0f;
    static constexpr float ARENA_RIGHT = 1000.0f;
    static constexpr float ARENA_TOP = 484.0f;
    static constexpr float ARENA_BOTTOM = 1203.0f;
    static constexpr float HERO_RIGHT = 1000.0f;
    // A hero nearer than this (px, horizontally) is squeezed at.
    static constexpr int SQUEEZE_RANGE = 250;
    // Jump speeds, px/s: slow to a target within the near distance.
    static constexpr int JUMP_NEAR = 500;
    static constexpr float JUMP_SPEED_NEAR = 300.0f;
    static constexpr float JUMP_SPEED_FAR = 600.0f;
    static constexpr float JUMP_TAKE_OFF = -2200.0f;
    static constexpr float JUMP_GRAVITY = 5000.0f;
    // Its entrance: a drift to the right under a lighter gravity.
    static constexpr float SHOW_DRIFT = 200.0f;
    static constexpr float SHOW_GRAVITY = 2000.0f;
    static constexpr int INVINCIBLE_MS = 2000;
    // The body's circle: radius and height of its centre above the position.
    static constexpr float BODY_RADIUS = 70.0f;
    static constexpr float BODY_RISE = 42.0f;
    // The blood drops: their bounce and fall.
    static constexpr float BLOOD_BOUNCE = 0.2f;
    static constexpr float BLOOD_GRAVITY = 4200.0f;
    // What the heroes are told hurt them.
    static constexpr int REPORTED_ATTACK = 37;

    COrganBoss();
    ~COrganBoss() override;

    // The splash, the acid jets, the blood drops, then itself.
    void Draw() override;
    // The record and the class sprite only; its children wait for LoadRes.
    bool Init(const short* record) override;
    // The class sprite and its eight children; false when any cannot load.
    bool LoadRes() override;
    // Hurts the heroes it, its acid and its splash touch, keeps them left of
    // the arena's edge, splashes on landing, runs its children and itself,
    // then stays in the arena.
    void Update() override;
    // The state's say first; then any ground below lands it.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    // Dropping in (Show), not landed.
    void Activate() override;
    bool CheckActivate(float, float) override { return false; }
    bool CheckInActivate(float, float) override { return false; }
    // A sensor circle about its body.
    void InitActorColBox() override;
    void RefreshLua() override;
    using CActor::Init;
    bool Init() override;
    // Its children go back to the pool.
    bool Release() override;

    // Untouchable; once the time is out the heroes may aim at it again.
    bool IsInvincible();
    void SpillLandFallAcid();
    void SqueezeAcid();
    void SpillBlood();

    CAttachActor* m_acids[ACID_COUNT];
    CAttachActor* m_blood[BLOOD_COUNT];
    // The jet the next squeeze uses.
    int m_nextAcid;
    CAttachActor* m_splash;
    // Ground under it since its last take-off.
    bool m_bLanded;
    // The hero it aims at: squeezes face him, jumps go to him.
    CActor* m_jumpTarget;
    // This landing has had its splash (or wants none).
    bool m_bSplashed;
    // ms left untouchable.
    int m_invincibleTime;

private:
    void HurtTouchedHeroes();
    void KeepHeroesInArena();
    void HideEndedChildren();
};
