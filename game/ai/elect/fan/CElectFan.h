#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IWindFan.h"
#include "core/vector2d.h"

#include <memory>

// An electric fan of the electric levels, built for CLASS_ID 120. While it
// runs it tells every living main player in its wind, each frame, and the
// hero's blown states push him along its angle. A living wall in the wind
// cuts it short and stops it there; the wind comes back whole when that
// wall dies. A bomb capacitor's blast destroys it unless the wall shields
// it. A trigger starts or stops it, once.
//
// Record fields: FLAGS bit 0 facing right; ELECT_FAN_ANGLE degrees
// clockwise from straight up; ELECT_FAN_SPEED the wind's strength;
// ELECT_FAN_RANGE how far it blows (px, below 1: one fan height);
// ELECT_FAN_RUN 1 running from the start; ELECT_FAN_SMALL 1 the small look.
class CElectFan : public CActor, public IWindFan
{
public:
    static constexpr int CLASS_ID = 120;
    static constexpr int STREAK_COUNT = 30;
    enum RecordField
    {
        RECORD_FLAGS = 4,
        RECORD_ANGLE = 57,
        RECORD_SPEED = 58,
        RECORD_RANGE = 59,
        RECORD_RUN = 60,
        RECORD_SMALL = 61,
    };
    // The normal set; the small set is three further on.
    enum Anim
    {
        ANIM_STOPPED = 0,
        ANIM_RUNNING = 1,
        ANIM_DESTROYED = 2,
        SMALL_SET = 3,
    };
    static constexpr int ANIM_STREAK = 1;
    // How far outside its area the wind still reaches a hero, px.
    static constexpr int WIND_MARGIN = 50;
    // Streaks: their speed (px/ms), where they start above the fan (px) and
    // how far apart their clocks run (ms).
    static constexpr float STREAK_SPEED = 0.3f;
    static constexpr float STREAK_START = -200.0f;
    static constexpr float STREAK_TIME_STEP = 100.0f;

    CElectFan();
    ~CElectFan() override;

    // Record and sprite, facing and the fan's fields, then Init(); the
    // framework's result.
    bool Init(const short* record) override;
    // The class sprite with the animations of its set, and the streaks.
    bool LoadRes() override;
    // As the framework's, but its HP, flag word and removal stay.
    void Reset() override;
    void Update() override;
    // The wind against a living wall while running.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    // The framework's activation, then running or stopped as it was; no state.
    void Activate() override;
    // Starts a stopped fan or stops a running one, only the first time.
    void ActivateByTrigger() override;
    // A running fan stays active wherever the camera is; else its own boxes.
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float cx, float cy) override;
    // The wind area on a body that is no bullet.
    void CreatePhysics(b2World* world) override;
    // The wind area: as wide as the fan's collision box (shifted by an
    // eighth), from its top up by the range, turned by the fan's angle.
    void InitActorColBox() override;
    void Draw() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override;
    virtual void ResetActorState();

    float GetWindStrength() const override { return m_fSpeed; }
    float GetWindAngle() const override { return m_fAngle; }

    void RunFan();
    void StopFan();
    // How opaque streak i is drawn: fading over the range it travels.
    float GetStreakAlpha(int i) const;

    CActor* m_pBlockWall;
    bool m_bSmall;
    bool m_bToggled;
    bool m_bRunning;
    bool m_bBlocked;
    float m_fAngle;
    float m_fSpeed;
    float m_fRange;
    float m_fOrgRange;
    std::unique_ptr<AnimObject2D> m_windParticles[STREAK_COUNT];
    vuz::core::vector2df m_windOrigin;
    float m_windTravel[STREAK_COUNT];
    vuz::core::vector2df m_windOffset[STREAK_COUNT];

private:
    struct WindBase
    {
        int left, right, top, height;
    };
    // The area's sides from the collision box, relative to the fan.
    WindBase GetWindBase();
    int AnimOfSet(int anim) const { return anim + (m_bSmall ? SMALL_SET : 0); }
    void CheckBlast();
    // The blast comes from beyond the wall that cut the wind.
    bool IsShielded(const CActor& attacker) const;
    void BlowHeroes();
    void MoveStreaks();
};
