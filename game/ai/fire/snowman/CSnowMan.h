#pragma once

#include "ai/framework/CActor.h"
#include "core/vector2d.h"

class CAttachActor;
class CGemTransfer;
class CTrigger;
class UniqueTimer;

// The fire world's snowman, built for CLASS_ID 30. It stands, throws a
// volley of fireballs at the heroes and hides when whipped or hit by plasma,
// popping up again elsewhere in its arena; the more it is hurt the more
// fireballs a volley holds. Dead, it puts the level's reward gem where it
// fell and switches on the transfer trigger above it.
//
// The fireballs are three pooled attach actors taken once at construction;
// only those below the current volley size are updated and drawn.
class CSnowMan : public CActor
{
public:
    static constexpr int CLASS_ID = 30;
    static constexpr int FIREBALL_NUM = 3;

    enum Anim
    {
        ANIM_STAND = 0,
        ANIM_FIRE = 1,
        ANIM_HIDE = 2,
        ANIM_POP_UP = 3,
        ANIM_DIE = 4,
        ANIM_FIREBALL = 5,
        ANIM_COUNT = 6,
    };

    // Tuning from "snowman_params", read by the first snowman of the run.
    // Times ms, speeds px/s, offsets and places px (world, y down).
    static int SNOWMAN_FIRE_TIME;
    static int FIRE_INTERVAL_TIME;
    static float FIREBALL_VELOCITY_X;
    static float FIREBALL_VELOCITY_Y;
    static float FIRST_FIREBALL_OFFSET;
    static float SECOND_FIREBALL_OFFSET;
    static float THIRD_FIREBALL_OFFSET;
    static int SNOWMAN_WAIT_TIME_ONE;
    static int SNOWMAN_WAIT_TIME_TWO;
    static int SNOWMAN_WAIT_TIME_THREE;
    static float SNOWMAN_RANDOM_POS_MIN;
    static float SNOWMAN_RANDOM_POS_MAX;
    static float SNOWMAN_RANDOM_POS_Y;

    static constexpr float GRAVITY = 2200.0f;
    // How far in front of the snowman a fireball starts.
    static constexpr float FIREBALL_START_X = 180.0f;
    static constexpr float DEATH_JUMP_VY = -1000.0f;
    static constexpr unsigned DEATH_EFFECT_INTERVAL = 100;
    static constexpr unsigned DEATH_EFFECTS_TIME = 4000;
    static constexpr unsigned REMOVAL_TIME = 5000;
    static constexpr unsigned HIDE_BASE_TIME = 500;
    static constexpr int ACHIEVEMENT = 4;

    CSnowMan();
    ~CSnowMan() override;

    static CSnowMan* CastPointer(CStateMachine* machine);

    void Draw() override;
    // The fireballs load the snowman's record and sprite first; false when
    // one fails, or when the sprite lacks an animation the snowman plays.
    bool Init(const short* record) override;
    using CActor::Init;
    void Reset() override;
    void Update() override;
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    void Activate() override;
    void InActivate() override;
    // Only once the level holds its reward gem and transfer trigger.
    bool CheckActivate(float cx, float cy) override;
    // Never by distance: only once removed.
    bool CheckInActivate(float, float) override { return m_bRemoved; }
    void RefreshLua() override;
    bool Init() override;
    // Gives the fireballs back to the pool.
    bool Release() override;
    // Back to standing.
    virtual void ResetActorState();

    // Finds the level's reward gem and transfer trigger, each until found.
    void GetGemAndTrigger();
    unsigned GetStandTime() const;
    void SetFireBallNum(int n);
    bool IsFirBallActive(int index) const;
    void ActivateFireBall(int index);
    // Every main player touching the snowman takes the general attack.
    void TryToAttack();
    // On: the gem where the snowman died, the trigger a gem's height above
    // it, the ending music. Off: the trigger off. What the level lacks is
    // passed over.
    void EnableTriggerAndGem(bool enable);

    // The frame's hit: whip and plasma make it hide, every kind hurts.
    void TakeHit();
    // Fireballs the current HP calls for, 1 to 3.
    int VolleySize();
    // ms the hiding that starts now lasts; draws one random number.
    unsigned DrawHideTime();
    static unsigned FrameInterval();

    CAttachActor* m_fireBalls[FIREBALL_NUM];
    int m_fireBallNum;
    unsigned m_time;
    unsigned m_hideTime;
    CTrigger* m_trigger;
    CGemTransfer* m_gem;
    vuz::core::vector2df m_deathPos;
    bool m_bHit;
    UniqueTimer* m_timer;
};
