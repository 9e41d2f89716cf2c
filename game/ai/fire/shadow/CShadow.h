#pragma once

#include "ai/framework/CActor.h"
#include "core/vector2d.h"

#include <cstdint>

class UniqueTimer;

// A flying shadow of the fire world, CLASS_ID 35. It lurks facing the
// nearest hero and lunges at a point above a hero who comes near, biting
// while it touches, overshooting and turning back, until it touches the
// hero after a pause and lurks again. It has no body and passes through the
// level; it is gone as soon as its hit points run out.
class CShadow : public CActor
{
public:
    static constexpr int CLASS_ID = 35;

    enum Anim
    {
        ANIM_BITE = 0,
        ANIM_LURK = 1,
    };
    // Steps of the bite animation that sound.
    static constexpr int GROWL_FRAME = 2;
    static constexpr int CRUNCH_FRAME = 6;
    static constexpr const char* GROWL_SOUND = "SFX/BIGMON2";
    static constexpr const char* CRUNCH_SOUND = "SFX/BONEBITE";
    static constexpr const char* DEATH_SOUND = "SFX/BLACKMONSTER";

    // A hero nearer than this on both axes wakes it, px.
    static constexpr int REACH = 300;
    // ms between a lunge's start and the next lunge or the end of the bite.
    static constexpr unsigned PAUSE_MS = 600;
    // The lunge aims this far above the hero, px; between DEAD_BAND and
    // TARGET_RISE above the hero it only moves sideways.
    static constexpr float TARGET_RISE = 150.0f;
    static constexpr float DEAD_BAND = 75.0f;
    // Acceleration per px of the lunge's offset, 1/s^2, and the steering
    // acceleration, px/s^2.
    static constexpr float LUNGE_ACCELERATION = 8.0f;
    static constexpr float STEER_ACCELERATION = 1500.0f;
    static constexpr float MAX_SPEED = 3000.0f;

    CShadow();
    ~CShadow() override;

    static CShadow* CastPointer(CStateMachine* machine);

    using CActor::Init;
    void Update() override;
    bool HasCollision() override { return false; }
    void Activate() override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override { return true; }
    virtual void ResetActorState() {}

    // The hit of this frame taken from the hit points; at 0 it is gone.
    void CheckAttack();
    bool IsTimeOut() const;
    void ResetTime();
    bool IsCollisionWithHero(CActor* hero);
    // The offset from the shadow to the point the lunge aims at, flattened
    // in the dead band above the hero.
    vuz::core::vector2df TargetOffset(CActor* hero) const;
    bool IsInDeadBand(CActor* hero) const;
    // The nearest hero, null without heroes; and the same turned to.
    CActor* NearestHero();
    CActor* FaceNearestHero();
    // A new lunge along `dir` from where it is.
    void StartLunge(const vuz::core::vector2df& dir);
    // The bite's hurt on its hero, as the hero's damage rules price it.
    void BiteHero(CActor* hero);
    // Never faster than MAX_SPEED; at the cap it stops accelerating.
    void CapSpeed();

    vuz::core::vector2df m_lungeDir;
    UniqueTimer* m_timer;
    std::uint32_t m_lastTime;
    int m_lastFrame;

private:
    unsigned GameTime() const;
};
