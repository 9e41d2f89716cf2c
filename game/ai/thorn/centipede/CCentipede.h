#pragma once

#include "ai/framework/CActor.h"

class CAttachActor;

// The centipede's tuning, from "centipede_params", read by the first
// centipede refreshed: the half-extents (px) of the box around it in which a
// hero makes it strike and in which the camera centre keeps it in play.
// 0 until read.
extern int CENTIPEDE_ATTACK_RANGE_X;
extern int CENTIPEDE_ATTACK_RANGE_Y;
extern int CENTIPEDE_ACTIVATE_RANGE_X;
extern int CENTIPEDE_ACTIVATE_RANGE_Y;

// A centipede of the thorn levels, built for CLASS_ID 62. It waits in place,
// strikes at a hero within its range and withdraws; a hero it touches while
// it strikes is cut in two. Only a strike lays it open: each hit squirts a
// drop of blood, its death throws seven. It leaves play for good once dead
// and every drop is gone.
//
// Record fields: the standard ones only.
class CCentipede : public CActor
{
public:
    static constexpr int CLASS_ID = 62;
    static constexpr int BLOOD_COUNT = 7;

    enum Anim
    {
        ANIM_WAIT = 0,
        ANIM_STRIKE = 3,
        ANIM_STRIKE_2 = 4,
        ANIM_BACK = 5,
        ANIM_DIE = 6,
    };
    enum BloodAnim
    {
        BLOOD_FLY = 0,
        BLOOD_SPLASH = 2,
    };

    CCentipede();
    ~CCentipede() override;

    // Itself, then its drops.
    void Draw() override;
    // Its sprite, its seven drops and the cut hero's sprite; false when one
    // of its or the drops' sprites fails to load.
    bool LoadRes() override;
    // The drops' stings and upkeep, then the framework's update.
    void Update() override;
    bool HasCollision() override { return false; }
    // Drops in play, the framework's activation, state Wait.
    void Activate() override;
    void InActivate() override;
    // Only while the camera centre lies within its activation range.
    bool CheckActivate(float cx, float cy) override;
    // Out of play for good once dead and its drops are gone; otherwise out
    // of range.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    using CActor::Init;
    bool Init() override;
    // Drops back to the pool, the extra sprite deleted.
    bool Release() override;

    // Every drop given a body, activated, hidden and still; or taken out.
    void ActivateBloodActors(bool on);
    // The hit noticed in a strike: HP, then one drop or the death burst.
    void TakeHit();
    // A drop shown and thrown from the centipede at (vx, vy) px/s.
    void LaunchBlood(CAttachActor* drop, float vx, float vy);

    bool m_bHurt;
    CAttachActor* m_bloodActors[BLOOD_COUNT];
    AnimObject2D* m_pQelBodySprite;

private:
    void UpdateBlood(CAttachActor* drop);
    // Hidden once dead and still; true when every drop is gone too.
    bool CheckRemoved(float cy);
};
