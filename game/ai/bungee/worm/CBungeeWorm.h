#pragma once

#include "ai/framework/IBungeeHero.h"
#include "ai/hero/CWormBase.h"
#include "common/draw2d/AnimObject2D.h"
#include "core/vector2d.h"

class CMessagePool;
class CStateMachine;
class UniqueTimer;
struct TQ_MESSAGE_PACK;

// The phases of a rope's cycle; the opponent's rope uses the same numbers.
enum BUNGEE_PHASE
{
    BUNGEE_PHASE_DONE = -1,
    BUNGEE_PHASE_FALL = 0,
    BUNGEE_PHASE_COAST = 1,
    BUNGEE_PHASE_STRETCH = 2,
    BUNGEE_PHASE_CLIMB = 3,
    BUNGEE_PHASE_RISE = 4,
    BUNGEE_PHASE_SLACK = 5,
    BUNGEE_PHASE_TOP = 6,
    BUNGEE_PHASE_BOTTOM = 7,
    BUNGEE_PHASE_SNAPPED = 8,
};

// The hero of the bungee levels, CLASS_ID 48, a main player: it hangs from an
// elastic rope above a narrow arena and rides it down towards the water and
// back up, steered sideways, boosted and dashing. Each throw against a wall
// damages the rope; the ninth damage snaps it, the hero falls into the water
// and asks the level to replay the round. Its whole behaviour is the one
// state CWormStateBungee.
class CBungeeWorm : public CWormBase, public IBungeeHero
{
public:
    static constexpr int CLASS_ID = 48;
    // The record field with the player index (-1 reads as 0).
    static constexpr int RECORD_PLAYER_ID = 8;

    enum Anim
    {
        ANIM_FALL = 0,
        ANIM_RISE = 1,
        ANIM_LAND_BOTTOM = 2,
        ANIM_ARRIVE_TOP = 3,
        ANIM_PUSHED = 4,
        ANIM_PUSHED_UP = 5,
        ANIM_RAM_REBOUND = 7,
        ANIM_DASH = 8,
        ANIM_HIT_WALL = 9,
        ANIM_FRONT_HALF = 10,
        ANIM_CUT_HALF = 11,
        ANIM_IN_WATER = 12,
        ANIM_SNAPPED = 23,
    };

    // The arena, world px.
    static constexpr float WALL_LEFT_X = 400.0f;
    static constexpr float WALL_RIGHT_X = 1620.0f;
    static constexpr float START_X = 800.0f;
    static constexpr float START_X_SECOND = 500.0f;
    static constexpr float TOP_Y = 350.0f;
    static constexpr float COAST_Y = 2378.0f;
    static constexpr float STRETCH_Y = 6772.0f;
    static constexpr float BOTTOM_Y = 8800.0f;
    static constexpr float WATER_Y = 9110.0f;

    // The rope's strokes, px/s and px/s^2.
    static constexpr float ROPE_SPEED = 2850.0f;
    static constexpr float ROPE_BRAKE_SPAN = 4056.0f;
    static constexpr float FALL_ACCEL = 2000.0f;
    static constexpr float STEER_SPEED = 600.0f;
    static constexpr float BOOST_SPEED = 200.0f;
    static constexpr float BOOST_SPEED_TWO_PLAYERS = 600.0f;
    static constexpr float DASH_SPEED = 1500.0f;
    static constexpr float DASH_SPEED_AT_REST = 500.0f;
    static constexpr float DASH_BRAKE = 1500.0f;
    static constexpr float THROW_BACK_SPEED = 1300.0f;
    static constexpr float THROW_BACK_BRAKE = 6500.0f;
    static constexpr float THROW_BACK_BRAKE_DASHING = 2600.0f;
    static constexpr float SNAP_FALL_ACCEL = 3000.0f;

    // The keys' shared budget (the camera offset), px.
    static constexpr float BOOST_BUDGET_START = 50.0f;
    static constexpr float BOOST_BUDGET_MIN = -50.0f;
    static constexpr float BOOST_BUDGET_MAX = 200.0f;

    // ms.
    static constexpr int BOTTOM_REST_TIME = 1000;
    static constexpr int TOP_REST_TIME = 500;
    static constexpr int WALL_HIT_COOLDOWN = 2000;
    static constexpr int BOUNCE_START_TIME = -300;
    static constexpr int BOUNCE_CONTROL_TIME = 200;
    static constexpr int BOUNCE_END_TIME = 300;
    static constexpr int FINISH_TIME_SNAPPED = 2000;
    static constexpr int FINISH_FADE_TIME = 1500;
    static constexpr int FINISH_REMOVE_TIME = 3000;

    static constexpr int ROPE_SNAPPED = 9;

    CBungeeWorm();
    ~CBungeeWorm() override;

    void Draw() override;
    // The level record, the player index, the indicator and the cut-off
    // half's sprite; false when any of them fails.
    bool Init(const short* record) override;
    void Reset() override;
    void Update() override;
    void CheckCollision(b2Shape*, const b2ContactPoint*) override {}
    bool HasCollision() override { return true; }
    void Activate() override;
    // Kept only while active.
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    bool Init() override;
    bool Release() override;
    // Only once removed: the level then deactivates it.
    bool CheckInActivate(float cx, float cy) override;

    // 0 whole to 9 snapped.
    int GetDamageStage() const override { return m_nRopeDamage; }

    // Intact rope at the top start point, camera in its bungee mode.
    void ResetToInitPos();
    // A wall at either side throws the hero back and may damage the rope
    // (at most once per WALL_HIT_COOLDOWN); the ninth damage snaps it.
    bool IsHitWall();
    // Whether x is at or beyond a side wall of the arena, and then the
    // direction away from that wall.
    static bool IsAtWall(float x, vuz::core::vector2df& away);
    // Turns a pending wall hit into rope damage unless the opponent has lost.
    bool IsRopeDamaged();
    // The water monster's bite: the two halves fly apart into the water.
    void SetHalfCut();
    // The two-player marker: a ring on the hero, or an arrow at the view's
    // border pointing at it.
    void UpdateIndicator(float dt);
    void DrawIndicator();

    int GetPhase() const { return m_nPhase; }
    bool IsRopeSnapped() const { return m_nRopeDamage >= ROPE_SNAPPED; }
    // The hero of another main player in two-player play (main player 1 for
    // player index 0, else main player 0); null when it is no bungee hero.
    CBungeeWorm* GetOtherHero() const;

    // The application timer's last frame step, ms.
    unsigned GetFrameInterval() const;
    // The level's main players, and main player i when it is a bungee hero.
    static int GetMainPlayerCount();
    static CBungeeWorm* GetMainPlayerHero(int i);
    // Animation 0 (moving down or still) or 1 (moving up), looping.
    void SetFlyAnimation();

    static CBungeeWorm* CastPointer(CStateMachine* machine);

    static const int WORM_INDICATOR_ARROW_ANIM_ID[4];
    static const int WORM_INDICATOR_RING_ANIM_ID[4];

    bool m_bDashRight;
    bool m_bDashing;
    bool m_bRestartedByDash;
    // Thrown back by a wall or by the opponent.
    bool m_bBouncing;
    bool m_bUpBoost;
    bool m_bDownBoost;
    bool m_bLeftHeld;
    bool m_bRightHeld;
    bool m_bControl;
    // ms since the throw-back began; starts negative.
    int m_nBounceTimer;
    int m_nFinishTimer;
    // ms resting at the bottom or at the top.
    int m_nPhaseTimer;
    vuz::core::vector2df m_vBounceDir;
    // The view's vertical offset, and the up and down keys' shared budget.
    float m_fCameraOffset;
    // The opponent's last push; its vertical share is taken back at the end
    // of the throw-back.
    float m_fPushSpeed;
    int m_nPhase;
    vuz::core::vector2df m_vHalfVelocity;
    vuz::core::vector2df m_vHalfAccel;
    UniqueTimer* m_pTimer;
    bool m_bHalfCut;
    AnimObject2D m_halfBody;
    int m_nPendingHits;
    int m_nRopeDamage;
    // ms since the last counted wall hit; -1: none yet.
    int m_nHitCooldown;
    // Owned.
    AnimObject2D* m_pIndicator;
    // Owned.
    CMessagePool* m_pMsgPool;
    // The opponent's rope snapped this round: this rope takes no more damage.
    bool m_bOpponentBeaten;

private:
    CBungeeWorm(const CBungeeWorm&) = delete;
    CBungeeWorm& operator=(const CBungeeWorm&) = delete;
};
