#pragma once

#include "ai/framework/CActor.h"
#include "common/draw2d/AnimObject2D.h"
#include "core/vuzArray.h"

class UniqueTimer;

// The rival bird fighting on foot after a lost space race (CLASS_ID 26). It
// flies from point to point around a hero and throws hooks at him; a shot
// stuns it and a whip on the stunned bird wounds it. It takes as many
// wounds as the lost race was late, then escapes and the game goes on with
// the level after the race.
class CMindrook : public CActor
{
public:
    static constexpr int CLASS_ID = 26;
    static const char* const SPRITE;
    static const char* const SPARK_SPRITE;
    static constexpr int WAYPOINT_COUNT = 13;
    // Hooks left after a trim, and ms between trims.
    static constexpr unsigned HOOKS_KEPT = 5;
    static constexpr unsigned TRIM_TIME = 5000;
    // A hook this close to a hero's position hurts him, px.
    static constexpr float HOOK_REACH = 50.0f;
    // Hooks are aimed this far below the hero, px.
    static constexpr float HOOK_AIM_BELOW = 20.0f;
    // New hooks turn at the hero's height at the start plus this, px.
    static constexpr float TURN_BELOW_HERO = 30.0f;
    // Hook speeds, px/ms, and the arc's gravity, px/ms^2.
    static constexpr float HOOK_STRAIGHT_SPEED = 1.2f;
    static constexpr float HOOK_ARC_SPEED = 0.6f;
    static constexpr float HOOK_ARC_GRAVITY = 0.002f;
    static constexpr int ACHIEVEMENT_ID = 2;
    static constexpr int TEXT_EFFECT_ID = 18;

    enum Anim
    {
        ANIM_AIM = 0,
        ANIM_THROW = 1,
        ANIM_STUN = 3,
        ANIM_FLEE = 4,
        ANIM_ESCAPE = 5,
        ANIM_HOOK = 6,
        ANIM_AIM_LEVEL = 7,
        ANIM_AIM_STEEP = 9,
        ANIM_THROW_STEEP = 11,
        ANIM_TURN = 12,
    };

    CMindrook();
    ~CMindrook() override;

    // The boss of a state machine; another actor's machine stops with "false".
    static CMindrook* CastPointer(CStateMachine* machine);
    // Hit points by the level played before this one: 1 outside the races.
    static int HPAfterLevel(const wchar_t* levelName);

    // Hooks, the spark, then itself.
    void Draw() override;
    // The class sprite, the spark's and the hook's; false at the first failure.
    bool LoadRes() override;
    void Update() override;
    void CheckCollision(b2Shape*, const b2ContactPoint*) override {}
    bool HasCollision() override { return true; }
    void Activate() override;
    // Out of play only once it has escaped.
    bool CheckInActivate(float cx, float cy) override;
    using CActor::Init;
    bool Init() override;
    // Deletes every hook sprite; a second call deletes nothing.
    bool Release() override;
    virtual void ResetActorState();

    // The hero touches it or one of its hooks; a hook marks m_bHookHit.
    bool IsCollideWithHero(CActor* hero);
    // Every 5000 ms only the newest five hooks are kept.
    void ReleaseHooksFarAway(unsigned dt);
    // A hook from its position toward 20 px below the target.
    void LaunchHook();
    // The target: hero 0, or one of exactly two by chance; null without heroes.
    void PickTarget();
    // ms of this frame by the application timer.
    unsigned FrameMs() const;
    unsigned HookCount() const { return m_hooks.size(); }
    // An attack of that hero weapon kind was recorded since the last update.
    bool IsHitBy(int weaponKind);

    int m_stunTime;
    int m_aimTime;
    int m_stunDuration;
    int m_wanderTime;
    bool m_bReadyToShoot;
    vuz::core::vector2df m_waypoints[WAYPOINT_COUNT];
    // Parallel: index i of each describes hook i, oldest first.
    vuz::core::array<AnimObject2D*> m_hooks;
    vuz::core::array<vuz::core::vector2df> m_hookDir;
    vuz::core::array<unsigned> m_hookTime;
    vuz::core::array<float> m_hookTurnY;
    int m_waypointIndex;
    vuz::core::array<vuz::core::vector2df> m_hookOrigin;
    vuz::core::array<int> m_hookFalling;
    int m_fleeTime;
    float m_fleeScale;
    bool m_bFleeing;
    bool m_bHeroOnRight;
    float m_turnY;
    UniqueTimer* m_pTimer;
    int m_raceHP;
    // Counted, never read.
    int m_whipHits;
    bool m_bHookHit;
    CActor* m_pTarget;
    AnimObject2D m_spark;
    unsigned m_trimTime;

private:
    void UpdateHooks(unsigned dt);
    // A shot or a whip of the hero sends a hook in its straight phase back.
    void DeflectHook(unsigned i, CActor* hero);
    void MoveHook(unsigned i, unsigned dt);
    void HurtHeroes();
    void KeepOnScreen();
};
