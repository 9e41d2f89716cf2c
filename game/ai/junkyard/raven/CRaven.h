#pragma once

#include "ai/framework/CActor.h"
#include "common/draw2d/AnimObject2D.h"
#include "core/position2d.h"
#include "core/vector2d.h"
#include "core/vuzArray.h"

#include <vector>

class CWorm;
class UniqueTimer;

// The raven's tuning, from the table "raven_property", read by the first
// raven built. Distances px, speeds px/s, accelerations px/s^2, times ms.
extern float RAVEN_TARGET_OFFSET_X;
// Height of the target point above the hero.
extern float RAVEN_TARGET_OFFSET_Y;
extern float RAVEN_FLY_SPEED_X;
extern float RAVEN_FLY_SPEED_Y;
// How far above the target point the raven climbs.
extern float RAVEN_FLY_UP_Y_DISTANCE;
// Half width of the band around the raven in which it keeps its course.
extern float RAVEN_TURN_DISTANCE;
extern float RAVEN_START_SWOOP_DOWN_MAX_X_DISTANCE;
extern float RAVEN_START_SWOOP_DOWN_MAX_Y_DISTANCE;
extern float RAVEN_START_SWOOP_DOWN_MIN_Y_DISTANCE;
extern float RAVEN_FORCE_START_SWOOP_DOWN_X_DISTANCE;
extern float RAVEN_PREPARE_SWOOP_DOWN_SPEED_X;
extern float RAVEN_PREPARE_SWOOP_DOWN_SPEED_Y;
extern float RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_X;
extern float RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_Y;
extern float RAVEN_SWOOP_DOWN_SPEED_X;
extern float RAVEN_SWOOP_DOWN_SPEED_Y;
extern float RAVEN_SWOOP_DOWN_ACCELERATE_X;
extern float RAVEN_SWOOP_DOWN_ACCELERATE_Y;
extern float RAVEN_STOP_SWOOP_DOWN_MIN_TIME;
// The swoop ends this far above the target point.
extern float RAVEN_STOP_SWOOP_DOWN_Y_DISTANCE;
extern float RAVEN_PECK_RANGE;
extern float RAVEN_PECK_OFFSET_X;
extern float RAVEN_PECK_OFFSET_Y;
extern float RAVEN_FLY_AWAY_SPEED_X;
extern float RAVEN_FLY_AWAY_SPEED_Y;
extern float RAVEN_HURT_SPEED;
extern float RAVEN_HURT_TIME;
extern float RAVEN_PECK_TIME;
// A peck's damage is scaled by RAVEN_PECK_TIME / RAVEN_PECK_INTERVAL.
extern float RAVEN_PECK_INTERVAL;
extern int FEATHER_REDIRECTION_TIME_1;
extern int FEATHER_REDIRECTION_TIME_2;
extern float FEATHER_FLY_SPEED_1;
extern float FEATHER_FLY_SPEED_2;
// Feathers per raven, and how many a hurt sheds.
extern int FEATHER_NUM;
extern int FEATHER_HURT_NUM;

// A flying enemy of the junkyard: it chases main player 0 from above, dives
// at it, pecks it once when it stands on the ground (if its record allows)
// and then flies away for good; hurt it sheds feathers, dead it falls in a
// cloud of them, bounces once on the ground and falls through it.
class CRaven : public CActor
{
public:
    static constexpr int CLASS_ID = 14;
    // Record field RAVEN_PECK: 0 forbids pecking.
    static constexpr int RECORD_RAVEN_PECK = 12;
    // The flight animation.
    static constexpr int ANIM_FLY = 2;
    static const char* const SPRITE;

    CRaven();
    ~CRaven() override;

    static CRaven* CastPointer(CStateMachine* machine);

    bool Init() override;
    bool Init(const short* record) override;
    bool LoadRes() override;
    void RefreshLua() override;
    void Activate() override;
    void Update() override;
    void Draw() override;
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool CheckInActivate(float cx, float cy) override;
    bool HasCollision() override { return true; }
    void Reset() override;
    bool Release() override;
    // Back to the first state; nothing in the game calls it.
    virtual void ResetActorState();

    // Main player 0 when there is one.
    static CActor* GetHero();
    // The point the raven chases: above the hero.
    static vuz::core::vector2df GetTarget(CActor* hero);
    // The frame interval, ms.
    unsigned FrameTime() const;

    // The world boxes of the raven and the hero overlap (strictly).
    bool IsCollisionWithHero();
    // The touch attack on the hero when they overlap; true when dealt.
    bool TryToAttack();
    // The hit of the frame taken: the hurt or the dead state; null without one.
    CState* CheckAttack();
    // The peck dealt at once: the crow peck's damage scaled by the peck's length.
    void DealPeck(CWorm* hero);
    bool CanPeck();
    bool CanStartSwoop();

    // Feathers 0 .. n - 1 in flight, i from `first` launched from the raven.
    void ShedFeathers(int first, int count);
    void LaunchFeather(int i);
    void MoveFeathers(unsigned dt);
    void DrawFeathers();
    int FeatherSlots() const { return static_cast<int>(m_feathers.size()); }

    std::vector<AnimObject2D> m_feathers;
    // Unit drift direction of each feather.
    vuz::core::array<vuz::core::vector2d<float>> m_featherDir;
    // Each feather's position at its last change of drift.
    vuz::core::array<vuz::core::position2d<float>> m_featherOrigin;
    int m_featherCount;
    // ms since each feather's last change of drift.
    vuz::core::array<vuz::u32> m_featherTime;
    // ms after which each feather changes drift.
    vuz::core::array<float> m_featherRedirectTime;
    // px per ms.
    vuz::core::array<float> m_featherSpeed;
    // Degrees, and degrees added every frame.
    vuz::core::array<vuz::u32> m_featherAngle;
    vuz::core::array<vuz::u32> m_featherSpin;
    UniqueTimer* m_timer;
    // ms in the current hurt, peck or swoop state.
    float m_stateTime;
    bool m_bCanPeck;
    bool m_bDead;
    // A dead raven still has its one bounce on the ground.
    bool m_bCanBounce;
    // The feathers a hurt sheds have been launched once: until then a death
    // bursts them from the raven rather than from the world's origin.
    bool m_bHurtFeathersLaunched;

private:
    void SizeFeathers(int count);
};
