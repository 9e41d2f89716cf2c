#pragma once

#include "ai/fire/arena/CSkarnixPillar.h"
#include "ai/framework/CActor.h"
#include "ai/framework/ICatBoss.h"
#include "ai/framework/IFireBallOwner.h"
#include "core/vector2d.h"
#include "core/vuzArray.h"

#include <cstdint>

class CFireActor;
class UniqueTimer;

// The fire world's boss, built for CLASS_ID 28: a cat with nine lives (seven
// in Spanish). While its arena's pillar stands, it sits on the pillar's
// platform and shoots fire balls that roll back and burn the pillar; once
// the pillar is gone it drops and runs off. Without a living pillar it
// hunts: it sneaks invisibly above a hero, throws itself at the hero, bites
// a hero it catches and bounces away. Each hit during a throw or a bounce
// costs it one life, which rises to heaven; the last one leaves the arena
// and the level.
//
// The cat owns five fire balls and updates, draws and deactivates the ones
// in play itself. Its facing flag is true while it looks towards smaller x
// (the sprite's own way).
class CSkarnix : public CActor, public IFireBallOwner, public ICatBoss
{
public:
    static constexpr int CLASS_ID = 28;
    static constexpr int PLATFORM_CLASS_ID = 56;
    // The hero's damage table entry "skarnix".
    static constexpr int ATTACK_KIND = 17;
    static constexpr int LIVES = 9;
    static constexpr int SPANISH_LIVES = 7;
    static constexpr int FIRE_POOL_SIZE = 5;

    enum Anim
    {
        ANIM_BITE = 9,
        ANIM_SHOT = 10,
        ANIM_THROW = 11,
        ANIM_LAND = 12,
        ANIM_JUMP_AWAY = 13,
        ANIM_SNEAK = 14,
        ANIM_AIM = 15,
        ANIM_AIM_HIGH = 17,
        ANIM_AIM_LOW = 18,
        ANIM_RUN = 19,
    };
    enum e_SKARNIX_WEAPON_TYPE
    {
        SKARNIX_WEAPON_FIRE = 0,
    };

    // Motion, px, px/s and px/s^2, y down; times ms.
    static constexpr float GRAVITY = 2200.0f;
    static constexpr float SNEAK_RADIUS = 400.0f;
    static constexpr float SNEAK_SPEED = 150.0f;
    static constexpr int SNEAK_ANGLE_MIN = 30;
    static constexpr int SNEAK_ANGLE_MAX = 150;
    // Squared distance to the sneak target that counts as arrived.
    static constexpr float ARRIVED_DISTANCE_SQ = 25.0f;
    static constexpr float THROW_SPEED = 700.0f;
    static constexpr float THROW_REACH = 500.0f;
    static constexpr float THROW_BOOST = 1.5f;
    static constexpr float BOUNCE_SPEED = 250.0f;
    static constexpr float HEAVEN_SPEED = -100.0f;
    static constexpr float HEAVEN_MARGIN = 100.0f;
    static constexpr float SHOT_OFFSET_X = -150.0f;
    static constexpr float SHOT_OFFSET_Y = 10.0f;
    static constexpr int AIM_SECONDS_MIN = 5;
    static constexpr int AIM_SECONDS_MAX = 10;
    static constexpr float ESCAPE_SPEED = 1000.0f;
    static constexpr float ESCAPE_START_VX = 0.1f;
    static constexpr float DROP_SPEED = 400.0f;
    static constexpr int FINAL_FIRE_DELAY_MS = 2000;

    static const char* const FIRE_SPRITE;

    // Tuning from "skarnix_params", read by the first construction of the
    // run. The rock values are read and not used.
    static float SMALL_ROCK_FLY_V_X;
    static float SMALL_ROCK_FLY_V_Y;
    static float BIG_ROCK_FLY_V_X;
    static float BIG_ROCK_FLY_V_Y;
    static float ROCK_RESTITUTION;
    // px/s given to every fire ball fired (sign: the rolling direction).
    static float ROLL_FIRE_SPEED;
    // Where the two fire balls dropped after a lost life start: x from the
    // view's left and right edges, and the world y of both.
    static float FINAL_FIRE_LEFT_OFFSET;
    static float FINAL_FIRE_RIGHT_OFFSET;
    static float FINAL_FIRE_POS_Y;

    CSkarnix();
    ~CSkarnix() override;

    static CSkarnix* CastPointer(CStateMachine* machine);

    void Draw() override;
    // The class sprite, then the five fire balls; false when one fails.
    bool LoadRes() override;
    // Lives refilled; the balls in play leave play.
    void Reset() override;
    void Update() override;
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    void Activate() override;
    // Only a living pillar lets the cat wake by distance.
    bool CheckActivate(float cx, float cy) override;
    // Deactivates its balls that are out of range; never itself.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override;
    virtual void ResetActorState();

    // The arena's pillar and platform: the first of the level's actors of
    // their class, looked up once found; null while the level has none.
    CSkarnixPillar* GetPillar() override;
    CActor* GetPlatform();
    void SetCatchFlag(bool caught) override { m_bHeroCaught = caught; }

    // A pool ball not in play, taken out of the list of balls in play and
    // made ready; null while all five are in play.
    CFireActor* GetFire();
    // A fire ball from (x, y) that rolls at rollSpeed once landed, hidden
    // for delay ms; a dropped one falls straight down. Nothing without a
    // free ball.
    void Fire(int weapon, float x, float y, float rollSpeed, int delay, bool dropped);
    // Gives pooled attach actors in the list back; fire balls stay.
    void ClearAttachActors();
    // Hurts the first alive hero whose box overlaps the cat's.
    void ContactDamage();
    // The alive hero the cat goes for, drawn at random; null with none.
    CActor* PickHero();
    void SetCatNumber(int) {}
    // The pillar stands no more.
    bool IsPillarDead();

    vuz::core::vector2df m_sneakTarget;
    vuz::core::vector2df m_throwDir;
    bool m_bArrived;
    bool m_bThrowFromRight;
    bool m_bReadyToShoot;
    std::uint32_t m_aimTime;
    int m_aimCount;
    int m_aimMode;
    vuz::core::array<CActor*> m_attachActors;
    CActor* m_targetHero;
    // Owned.
    vuz::core::array<CFireActor*> m_firePool;
    CSkarnixPillar* m_pillar;
    CActor* m_platform;
    // A ground contact was seen in the last physics step.
    bool m_bLanded;
    bool m_bHeroCaught;
    UniqueTimer* m_timer;

private:
    CSkarnix(const CSkarnix&) = delete;
    CSkarnix& operator=(const CSkarnix&) = delete;
    CActor* FindClass(int classId);
};
