#pragma once

#include "ai/framework/CActor.h"
#include "ai/thorn/exudant/ExudantThrower.h"

class UniqueTimer;

// The queen's tuning, from "queen_params", read by the first queen
// refreshed: times in ms, the pool's size in swarms. 0 until read.
extern float QUEEN_INTERVAL;
extern int QUEEN_MAX_SWARM;
extern float QUEEN_HURT_TIME;
extern float QUEEN_PREPARE_MIN;
extern float QUEEN_PREPARE_MAX;

// The boss of the thorn world, built for CLASS_ID 72: a large queen who
// stays where she lands, hatches bee swarms from an opening in her body at
// intervals and dies spraying eight drops of venom. She leaves loading
// without HP and sleeps until a maggot of her level dies and gives her max
// HP. Her swarms are her children, filed into the level as actors; her
// drops are hers alone, updated and drawn before her.
class CQueen : public CActor
{
public:
    static constexpr int CLASS_ID = 72;
    static constexpr int ACHIEVEMENT_ID = 13;
    static constexpr int RECORD_FLAGS = 4;

    enum Anim
    {
        ANIM_IDLE = 1,
        ANIM_START = 2,
        ANIM_HURT = 3,
        ANIM_DEATH = 4,
        ANIM_PREPARE = 5,
        ANIM_HATCH = 6,
    };

    // The sprite frame of the opening the swarms come out of.
    static constexpr int HATCH_FRAME = 18;
    static constexpr int MAX_HATCH = 6;
    static constexpr int DROP_COUNT = CExudantThrower::LAUNCH_DELAY_COUNT;
    // Her fall once she has touched the ground, px/s^2.
    static constexpr float GROUND_FALL_ACCELERATION = 2000.0f;

    CQueen();
    ~CQueen() override;

    // The queen of a state machine; another actor's machine stops with "false".
    static CQueen* CastPointer(CStateMachine* machine);

    // The drops, then herself.
    void Draw() override;
    // The record's fields and the class sprite (false without it); her
    // facing from FLAGS bit 0; then Init(). Swarms and drops wait for LoadRes.
    bool Init(const short* record) override;
    // The class sprite, then her swarms and her eight drops; false when any
    // of them cannot be loaded.
    bool LoadRes() override;
    // A queen without HP keeps none; one with HP gets it all back.
    void Reset() override;
    // Her clock, her drops, then the framework's update.
    void Update() override;
    // The state's say first; then her one bounce off level geometry.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    // As the framework's, but the HP stays as it is; mirrored when facing
    // right; state Init.
    void Activate() override;
    // The spray's drops released by their delays, then her own test.
    bool CheckActivate(float cx, float cy) override;
    // The spray's finished drops taken out, then her own test.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    // Still, tuned, her pool sized, HP 0, her sprite running.
    bool Init() override;
    // The swarms are the level's; the drops are deleted.
    bool Release() override;
    virtual void ResetActorState();

    // A hit this frame costs its damage; true then.
    bool CheckAttack();
    // A swarm of her pool is free.
    bool CanHatch();
    void SetPrepareTime();
    // Up to MAX_HATCH free swarms revived at the opening's edge on main
    // player 0's side.
    void Hatch();
    // Every swarm of her pool dead and out of play.
    void KillSwarm();
    // The eight drops thrown from her spawn point, released by their delays.
    void ShowLastBlood();
    // Where Hatch puts the swarms.
    vuz::core::vector2df HatchPoint(bool heroRight);

    UniqueTimer* m_pTimer;
    float m_stateTime;
    bool m_bWaitGround;
    int m_totalTime;
    CExudantThrower m_exudants;
    float m_prepareTime;
    bool m_bBloodActivating;
    bool m_bBloodStarted;
    bool m_bBloodFinished;
    int m_bloodStartTime;
};
