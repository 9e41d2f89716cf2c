#pragma once

#include "ai/framework/AttackerInfo.h"
#include "ai/framework/CActor.h"

class CAttachActor;
class CAttachActorManager;
class UniqueTimer;

// The junk pile's tuning, from "chunk_params", read by the first pile built.
// Positions px, speeds px/s, accelerations px/s^2 (y down).
// The arena's reference x: heroes right of it - 1200 are targets; the death
// run ends at it + 450.
extern int CHUNK_INIT_POS_X;
// Where the magnet picks up its load, and its home.
extern int GOODS_INIT_POS_X;
extern int GOODS_INIT_POS_Y;
extern int MAGNET_INIT_POS_X;
extern int MAGNET_INIT_POS_Y;
extern int SPRING_INIT_POS_X;
extern int SPRING_INIT_POS_Y;
extern int GOODS_MOVE_SPEED_X;
extern int GOODS_GRAVITY_Y;
extern int CHUNK_MOVE_SPEED_X;
extern int CHUNK_MOVE_SPEED_Y;
extern int BOX_ROLL_SPEED_X;
extern int BOX_ROLL_SLOW_DOWN_X;
// The spring throws the box up at minus this.
extern int BOX_SPRING_SPEED_Y;
extern int TRUMP_MOVE_SPEED_X;
// A knocked-away dropped object's y speed is minus this.
extern int TRUMP_MOVE_SPEED_Y;
// The pile's turning points.
extern int CHUNK_MOVE_RIGHT_X;
extern int CHUNK_MOVE_LEFT_X;
// Where the magnet lets the box go.
extern int BOX_MOVE_LEFT_X;
// A thrown box that comes down past this y is gone.
extern int BOX_MOVE_DOWN_Y;
extern int FISH_MOVE_SPEED_X;
extern int FISH_MOVE_SPEED_Y;
// The x one is divided for each fish of a burst.
extern int FISH_ACCE_SPEED_X;
extern int FISH_ACCE_SPEED_Y;
// The pile moves once its HP is at most max HP - this squared.
extern int CHUNK_MOVE_HIT_NUMBER;
// It spits without end once its HP is at most max HP - this x ENEMY_MULTIPLE.
extern int CHUNK_SHOOT_HIT_NUMBER;
// Read, used by nothing.
extern int CHUNK_INIT_POS_Y;
extern int GOODS_MOVE_SPEED_Y;
extern int GOODS_DOWN_SPEED_X;
extern int CHUNK_DEAD_HIT_NUMBER;
extern int CHUNK_TIME_BETWEEN_SHOOT;
// Compiled in only: ms between death explosions, and the death run's speed.
extern int CHUNK_TIME_DEAD_EFFECT;
extern int CHUNK_DEAD_MOVE_SPEED_X;

// The junk-pile boss, built for CLASS_ID 25: a living pile of junk at the
// right end of its arena that no weapon hurts. A magnet crane brings in, in
// turn, a box and objects it drops above a hero; a hero who hits the landed
// box towards the spring board has it thrown up into the pile, and each
// such smash costs the pile HP. A hit on the pile itself only makes it spit
// fish. Damaged, it moves to and fro; badly damaged, it spits without end;
// at HP 0 it flees right with explosions and ends the level. Its props are
// pooled actors it owns, moves and draws itself; it has no body.
class CChunkManager : public CActor
{
public:
    static constexpr int CLASS_ID = 25;
    static constexpr int FISH_COUNT = 7;
    static constexpr int DEAD_EFFECT_COUNT = 3;
    static const char* const SPRITE;
    static const char* const TRUMP_SPRITE;
    static const char* const EFFECT_SPRITE;

    enum Anim
    {
        // The pile.
        ANIM_WAKE = 0,
        ANIM_PUSH = 1,
        ANIM_GUN_HIT = 2,
        ANIM_OPEN = 3,
        ANIM_SPIT = 4,
        ANIM_PUSH_ON = 10,
        ANIM_REST = 11,
        ANIM_HIT = 15,
        // The magnet, the fish, the spring.
        ANIM_MAGNET = 5,
        ANIM_FISH = 7,
        ANIM_SPRING_REST = 12,
        ANIM_SPRING_PRESSED = 13,
        ANIM_SPRING_BACK = 14,
        // The box.
        ANIM_BOX_FALL = 6,
        ANIM_BOX_LANDED = 8,
        ANIM_BOX_CARRIED = 9,
        ANIM_BOX_SMASH = 16,
        ANIM_COUNT = 17,
        // The dropped object, of the truck's sprite.
        ANIM_TRUMP = 3,
    };

    // The delivery cycle (m_goodsPhase).
    enum GoodsPhase
    {
        GOODS_BOX_IN = 0,
        GOODS_TRUMP_IN = 1,
        GOODS_BOX_FALL = 2,
        GOODS_TRUMP_FALL = 3,
        GOODS_MAGNET_BACK = 4,
    };

    // The box (m_boxState).
    enum BoxState
    {
        BOX_GONE = 0,
        BOX_CARRIED = 1,
        BOX_FALLING = 2,
        BOX_LANDED = 3,
        BOX_HIT = 4,
        BOX_WRONG_WAY = 5,
        BOX_ON_SPRING = 6,
        BOX_THROWN = 7,
        BOX_SMASHING = 8,
    };

    // The spring's message to a hero touching it: jump from the first int.
    static constexpr int SUB_CHUNK_LAUNCH = 1024;

    CChunkManager();
    ~CChunkManager() override;

    // The pile of a state machine; another actor's machine stops with "false".
    static CChunkManager* CastPointer(CStateMachine* machine);

    using CActor::Init;
    bool Init() override;
    void RefreshLua() override;
    // The class sprite, then the props from the pool and the explosions;
    // false as soon as one cannot be had or lacks an animation it plays.
    bool LoadRes() override;
    void Activate() override;
    void InActivate() override;
    // Only its boss trigger brings it into play.
    bool CheckActivate(float, float) override { return false; }
    bool CheckInActivate(float, float) override { return m_bRemoved; }
    bool IsAutoAimingTarget(int) override { return false; }
    void Update() override;
    void Draw() override;
    void Reset() override;
    bool Release() override;

    // The props placed for the fight, or out of play.
    void ActivateAttchedActor(bool on);
    void ClearHittedState();
    // The world boxes overlap; touching edges do not.
    static bool IsTwoActorsTouched(CActor* a, CActor* b);
    // The main player the next dropped object goes for.
    int GetRandTarget();
    bool IfCanShowEffect();
    void SetDeadEffectTime();
    void ShowDeadEffect(int i, float x, float y);

    // What the states share. A smash costs ENEMY_MULTIPLE HP.
    void TakeBoxSmash();
    // A smash (taken) or a hit on the pile: time to flinch.
    bool CheckFlinch();
    // Badly damaged: it spits without end once provoked.
    bool SpitsWithoutEnd();
    // Every main player touching the actor takes that attack from the pile.
    void HurtTouchingHeroes(CActor* actor, int kind);

    unsigned Now() const;
    // Through the game's sound manager, started anew.
    static void PlaySfx(const char* name);

    CAttachActor* m_fish[FISH_COUNT];
    bool m_bGunHit;
    bool m_bWhipHit;
    bool m_bBoxHit;
    int m_goodsPhase;
    int m_boxState;
    UniqueTimer* m_timer;
    unsigned m_movePauseStart;
    unsigned m_lastDeadEffectTime;
    CAttachActorManager* m_attachManager;
    CAttachActor* m_box;
    CAttachActor* m_trump;
    CAttachActor* m_magnet;
    CAttachActor* m_spring;
    AnimObject2D* m_deadEffects[DEAD_EFFECT_COUNT];
    AttackerInfo m_hitInfo;
    int m_diePhase;
    int m_deadEffectIndex;
    float m_dieStartX;
    // The hero the next dropped object goes for.
    CActor* m_pTarget;

private:
    // Every prop in a fixed order: box, dropped object, magnet, spring, fish.
    static constexpr int PROP_COUNT = 4 + FISH_COUNT;
    CAttachActor*& Prop(int i);
    bool HasProps();
    bool LoadProp(CAttachActor*& prop, const char* sprite, int animations, bool aimable);
    static void Place(CAttachActor* prop, int anim, int loops, float x, float y);

    void UpdateSpring();
    void MovePile();
    void KnockTrumpAway(float vx);
    void CheckHits();
    void UpdateGoods();
    void ReturnMagnet();
    void NextDelivery();
    void UpdateBox();
    void UpdateRollingBox();
    void UpdateBoxOnSpring();
    void UpdateFish();
};
