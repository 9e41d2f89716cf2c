#pragma once

#include "ai/framework/CActor.h"

class CAttachActor;
class CState;

// The junkyard's first boss, built for CLASS_ID 24: a garbage truck with a
// man standing on it. The man waits, then stamps while junk drops from the
// top of the view; as its HP falls the truck jumps and throws junk, then
// drives to and fro between two turning points, and at HP 0 it blows up.
// Whenever a hero touches it the man shakes the truck. While it lives it
// keeps a gun-ammunition pickup ready that drops beside it for a hero low
// on rounds. The junk is one pooled attach actor the boss owns.
//
// Its facing flag is true while it looks towards smaller x (the sprite's
// own way). Only a boss trigger activates it.
class CGarbageTruckBoss : public CActor
{
public:
    static constexpr int CLASS_ID = 24;
    // The record's left turning point (world x); the right one is
    // RECORD_RIGHT_END.
    static constexpr int RECORD_LEFT_END = 10;

    enum Anim
    {
        ANIM_MAN_WAIT = 0,
        ANIM_MAN_STAMP = 1,
        ANIM_TRUCK_THROW = 2,
        ANIM_DROPPED = 3,
        ANIM_THROWN = 4,
        ANIM_TRUCK_JUMP = 5,
        ANIM_TRUCK_DRIVE = 6,
        ANIM_MAN_SHAKE = 7,
        ANIM_WRECK = 8,
    };
    // The level's dynamic pickup kind the boss keeps ready.
    static constexpr int GUN_PICKUP_KIND = 3;

    // Tuning, from "garbageboss_property" unless said otherwise. The max HP
    // ("GARBAGE_TRUCK" of "actor_maxhp") and the three phase thresholds
    // (times the difficulty's "maxhp_reduce_percent") are read by every
    // construction, the others by the first of the run. Speeds px/s, y down.
    static float GARBAGE_BOSS_HP_MAX;
    static float BOSS_STAMP_HP;
    static float BOSS_JUMP_HP;
    static float BOSS_RUN_HP;
    // The hop of a lashed man's truck, after a lift of POSITION_ADJUST_Y px.
    static float JUMP_SPEED_Y;
    static float POSITION_ADJUST_Y;
    static float STITHY_INIT_SPEED_X;
    static float STITHY_INIT_SPEED_Y;
    // Where thrown junk leaves from, relative to the truck's y.
    static float STITHY_INIT_POS_ADJUST_Y;
    // Read; nothing uses it.
    static float STITHY_BROKEN_SPEED_X;
    static float STITHY_BROKEN_SPEED_Y;
    static float TRUMP_BROKEN_SPEED_X;
    // A hit dropped box leaves with the negation of this as its y speed.
    static float TRUMP_BROKEN_SPEED_Y;
    static float TRUCK_RUN_SPEED;
    // The gravity of the truck and its junk ("WORM_G" of "wormcfg01"), px/s^2.
    static float G_ACCELERATE;
    // The gun pickup's fall, px per ms; 0 while none falls. One for the run.
    static float GUN_BONUS_FALLING_SPEED;

    CGarbageTruckBoss();
    ~CGarbageTruckBoss() override;

    // The boss of a state machine; another actor's machine stops with "false".
    static CGarbageTruckBoss* CastPointer(CStateMachine* machine);
    // For the states' updates: a machine that is no actor's stops with "pBoss".
    static CGarbageTruckBoss* BossOf(CStateMachine* machine);

    using CActor::Init;
    bool Init() override;
    // The record, then the junk loaded from the same record; the turning
    // points from fields LEFT_END and RIGHT_END. False for a sprite without
    // the nine animations of the fight.
    bool Init(const short* record) override;
    // Gives the junk back to the pool.
    bool Release() override;
    void RefreshLua() override;
    void Activate() override;
    // Back to the man waiting.
    virtual void ResetActorState();
    // Only its boss trigger brings it into play.
    bool CheckActivate(float, float) override { return false; }
    bool CheckInActivate(float, float) override { return m_bRemoved; }
    bool HasCollision() override { return true; }
    void Update() override;
    // The junk behind the truck.
    void Draw() override;
    // Pushed out of level ground; other actors are passed by.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    void Reset() override;

    // The world collision boxes overlap; touching edges do not.
    bool IsCollisionWithHero(CActor* hero);
    // Some main player, dead or alive, touches the truck.
    bool IsTouchingAnyHero();
    // The alive main player nearest in x (the first of equals); main
    // player 0 when none is alive; null without main players.
    CActor* GetNearestHero();
    // Turns to look at the nearest hero.
    void FaceHero();
    // A phase's HP threshold scaled from the HP base.
    int Threshold(float phaseHP);
    void ActivateAttachActor(bool on);
    void ChangeAttachActorState(CState* state);
    // Applies the frame's hit; false without one.
    bool CheckAttack();
    // Drops and moves the gun pickup.
    void UpateGunBonus();
    // The camera shake every thump and hop of the truck starts.
    static void ShakeCamera();
    static float FrameInterval();
    // The last step of the current animation is on show.
    bool IsOnLastAFrame() const;

    CAttachActor* m_attachActor;
    bool m_bHasAttachActor;
    int m_hpBase;
    bool m_bNeverStamped;
    // ms, counted by the stamping and the wreck.
    unsigned m_stateTime;
    // The handle of the boss's pickup among the level's dynamic ones; -1 none.
    int m_gunBonusIndex;
    float m_leftEnd;
    float m_rightEnd;

private:
    // Keeps the pickup's record when it still has one, else makes one.
    void PrepareGunBonus();
};
