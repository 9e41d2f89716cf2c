#pragma once

#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/framework/CActor.h"
#include "common/draw2d/AnimObject2D.h"
#include "core/vector2d.h"

class UniqueTimer;

// The bungee levels' opponent, CLASS_ID 44: a creature on a rope of its own
// that keeps to the hero's height. Every touch throws both apart and sprays
// drops; thrown against a side wall it loses HP and its rope takes damage,
// and once its HP is gone the rope snaps and the round is won. Touched too
// often in a short time it spins: walls do nothing to it then and a hero who
// touches it is flung away. Each of the three rounds is a state of its own.
class CSnot : public CActor
{
public:
    static constexpr int CLASS_ID = 44;
    static constexpr int DROP_COUNT = 100;
    // The rope message's sub-kind sent to every main player when it snaps.
    static constexpr int SUB_ROPE_SNAPPED = -1;

    enum Anim
    {
        ANIM_TOP = 0,
        ANIM_SPIN_END_DOWN = 1,
        ANIM_BOTTOM = 2,
        ANIM_SPIN_END_UP = 3,
        ANIM_BUMPED = 4,
        ANIM_BUMPED_DOWN = 5,
        ANIM_CLIMB = 8,
        ANIM_FALL = 9,
        ANIM_SPIN = 10,
        ANIM_WALL = 12,
        ANIM_DROP_A = 14,
        ANIM_DROP_B = 15,
        ANIM_IN_WATER = 26,
        ANIM_SNAPPED = 27,
        ANIM_SNAPPED_FALL = 28,
    };

    // The arena, world px.
    static constexpr float WALL_LEFT_X = 400.0f;
    static constexpr float WALL_RIGHT_X = 1620.0f;
    static constexpr float SPIN_LEFT_X = 500.0f;
    static constexpr float SPIN_RIGHT_X = 1520.0f;
    static constexpr float HOME_X = 1125.0f;
    static constexpr float START_Y = 400.0f;
    static constexpr float COAST_Y = 2452.0f;
    static constexpr float STRETCH_Y = 6898.0f;
    static constexpr float BOTTOM_Y = 8950.0f;
    static constexpr float WATER_Y = 9120.0f;
    static constexpr float LIMIT_TOP_Y = 200.0f;
    static constexpr float LIMIT_BOTTOM_Y = 9050.0f;
    static constexpr float ROPE_BRAKE_SPAN = 4104.0f;
    static constexpr float CLIMB_SPEED = 3150.0f;

    static constexpr int SPIN_WINDOW = 2000;
    static constexpr int HOPS_PER_SPIN = 9;
    static constexpr int MAX_ROPE_DAMAGE = 9;
    static constexpr int FINISH_TIME = 1000;

    static const vuz::core::vector2df BUNGEE_WORM_BOUNCE_DIR;
    static const vuz::core::vector2df BUNGEE_SNOT_FALL_A_BUMP_DIR;

    CSnot();
    ~CSnot() override;

    static CSnot* CastPointer(CStateMachine* machine);

    void Draw() override;
    // The class sprite, then the same sprite for every drop; false on any
    // failure.
    bool LoadRes() override;
    // Back at the start with full HP, in the state of the level's round.
    void Reset() override;
    void Update() override;
    void CheckCollision(b2Shape*, const b2ContactPoint*) override {}
    bool HasCollision() override { return true; }
    // The round's tuning and state.
    void Activate() override;
    // Never out of play by distance, not even once removed.
    bool CheckInActivate(float, float) override { return false; }
    void RefreshLua() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override;

    void ResetToInitPos();
    // A counted touch in the arena's middle: true when the touches so far
    // start a spin.
    bool IsReadyToSpin();
    // A pending wall hit costs HP and rope damage; false once dead.
    bool IsRopeDamaged();
    // Against a side wall (never while spinning): thrown back, damaged, and
    // the rope snaps once the HP is gone.
    bool IsHitWall();
    void StartChasing(float tx, float ty);
    // The arena's top and bottom limits, and the pull back to the hero.
    void Restrict();
    // A removed target gives way to the first main player still in play.
    void CheckHero();
    // The two actors' boxes overlap, now or (for a fast a) where a was a
    // frame ago.
    bool IsTwoActorsTouched(CActor* a, CActor* b);

    // Snapped or in the water: out of the round's play.
    static bool IsOutPhase(int phase)
    {
        return phase == BUNGEE_PHASE_SNAPPED || phase == BUNGEE_PHASE_DONE;
    }
    // The target as the bungee hero it is; null otherwise.
    CBungeeWorm* GetTargetHero() const;
    // The level's main players served: 1 or 2.
    static int PlayersServed();
    // Animation 14 or 15 by a random number.
    static int RandomDropAnim();
    // One drop sprayed from pos along dir (made unit length) after delay ms.
    void SprayDrop(int index, int anim, const vuz::core::vector2df& dir, int delay, const vuz::core::vector2df& pos);
    void SetDropSpeedForPhase();
    // The touch between the opponent and a hero, and between the two heroes.
    void TouchHero(CBungeeWorm& hero, float vx0, float vy0);
    void TouchHeroes(CBungeeWorm& first, CBungeeWorm& second);
    void StartSpin(CBungeeWorm& hero, float vy0);
    void SprayOnTouch();
    void ThrowBack(CBungeeWorm& hero, float vx0, float vy0);
    void UpdateDrops(unsigned dt);

    int m_nPhase;
    bool m_bSpinning;
    bool m_bBumped;
    bool m_bChasing;
    vuz::core::vector2df m_vBounceDir;
    int m_nBumpTimer;
    int m_nHopTimer;
    int m_nDropTimer;
    AnimObject2D m_drops[DROP_COUNT];
    vuz::core::vector2df m_dropDir[DROP_COUNT];
    int m_dropDelay[DROP_COUNT];
    int m_nDropCount;
    // px/ms.
    float m_fDropSpeed;
    // px/s; its sign alternates.
    float m_fHopSpeed;
    int m_nHopsPerSpin;
    int m_nHopCount;
    // ms since the last counted touch; -1: no series.
    int m_nSpinWindow;
    int m_nNextHop;
    int m_nFinishTimer;
    CActor* m_pTarget;
    // A touch with that player's hero counts only after they were apart.
    bool m_touchArmed[4];
    bool m_bPairArmed;
    UniqueTimer* m_pTimer;
    int m_nSpinTouches;
    int m_nSpinTouchesNeeded;
    bool m_bSpinWindowOn;
    vuz::core::vector2df m_vChaseTarget;
    float m_fChaseSpeedX;
    float m_fChaseSpeedY;
    float m_fBumpSpeed;
    int m_nPendingHits;
    int m_nRopeDamage;
    int m_nMaxRopeDamage;
    // The won level's end has been asked for: it is saved once.
    bool m_bLevelWon;

private:
    CSnot(const CSnot&) = delete;
    CSnot& operator=(const CSnot&) = delete;
    unsigned FrameTime() const;
};
