#pragma once

#include "ai/framework/CActor.h"
#include "core/vuzArray.h"
#include "core/vector2d.h"

#include <cstdint>

// Every fire of the fire world, CLASS_ID 49, one of five kinds by the record's
// FIRE_TYPE: a spout that bursts between idle flames, an invisible vent that
// bursts after a random pause, a line fire and a rolling fire that light ten
// child fires one after the other along their ground line, and the cat boss's
// fire ball that flies, lands and then runs like a rolling fire until it
// burns out at the boss's pillar. A fire never takes damage; it burns heroes
// by contact.
class CFireActor : public CActor
{
public:
    static constexpr int CLASS_ID = 49;

    enum FireType
    {
        FIRE_SPOUT = 0,
        FIRE_RANDOM = 1,
        FIRE_LINE = 2,
        FIRE_ROLL = 3,
        FIRE_BALL = 4,
    };
    enum Anim
    {
        ANIM_BURST = 0,
        ANIM_ROLL_FLAME = 1,
        ANIM_SPOUT_IDLE = 3,
        ANIM_SPOUT_BURST = 4,
        ANIM_WAKE = 5,
        ANIM_BURN_OUT = 6,
        ANIM_BALL = 7,
    };
    enum FireField
    {
        RECORD_FLAGS = 4,
        RECORD_FIRE_TYPE = 17,
        RECORD_FIRELINE_RANGE = 18,
        RECORD_FIRELINE_OFFSET = 19,
        RECORD_FIREROLL_SPEED = 20,
    };
    static constexpr int CHILD_FIRE_COUNT = 10;
    static constexpr int BALL_LINE_OFFSET = 60;
    static constexpr int ATTACK_KIND = 15;
    // The pillar's attack kind and its damage in units of ENEMY_MULTIPLE.
    static constexpr int PILLAR_ATTACK_KIND = 2;
    static constexpr float PILLAR_DAMAGE = 5.0f;
    static constexpr float FIRE_BALL_VX = -700.0f;
    static constexpr float FIRE_BALL_VY = 300.0f;
    static constexpr float DEFAULT_ROLL_SPEED = 800.0f;
    static constexpr float BALL_FPS = 35.0f;

    // Tuning from "fire_params", px and ms.
    static float ROLL_FIRE_ACTIVATE_RANGE;
    static int LINE_FIRE_INTERVAL_TIME;
    static int SPOUT_FIRE_INTERVAL_TIME;
    static int RANDOM_FIRE_INTERVAL_TIME_RANGE;

    CFireActor();
    ~CFireActor() override;

    void Draw() override;
    bool Init(const short* record) override;
    void Update() override;
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    void Activate() override;
    void InActivate() override;
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override;

    // For a fire ball made by its thrower: the line offset, the speed and the
    // ten child fires at 35 frames a second.
    void InitBallFire();
    // Lights the next child fire once the emission interval has passed.
    void PlayLineFire();
    // The first child fire not in play, or null.
    CFireActor* GetNextFire();
    // Burns every hero it touches.
    void TryToAttack();
    bool IsCollisionWithHero(CActor* hero);
    void ResetRotate();
    // The pillar test of a rolling fire ball.
    void CheckHitPillar();
    // The interval between two lit child fires, ms; 0 with no speed.
    unsigned EmissionInterval() const;
    // Registers the fire with the level's line physics on the nearest line.
    void LockToLine();

    static CFireActor* CastPointer(CStateMachine* machine);

    std::uint32_t m_time;
    int m_fireType;
    // An emitter for a child fire; the thrower for a fire ball.
    CActor* m_owner;
    std::uint32_t m_waitTime;
    int m_lineRange;
    int m_lineOffset;
    bool m_bLanded;
    bool m_bHitPillar;
    float m_rollSpeed;
    vuz::core::vector2df m_ballV;
    // Owned.
    vuz::core::array<CFireActor*> m_fires;

private:
    // A child fire of `emitter`: its actor part and its fields, its own sounds.
    explicit CFireActor(CFireActor* emitter);
    CFireActor(const CFireActor&) = delete;
    CFireActor& operator=(const CFireActor&) = delete;
    void MakeChildFires(bool ball);
};
