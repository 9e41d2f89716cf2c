#pragma once

#include "ai/framework/CActor.h"

#include <cstdint>

class AnimObject2D;
class CAttachActor;
class CAttachActorManager;
class UniqueTimer;

// The fire world's office worker, CLASS_ID 38: a clerk who paces around his
// spawn point, turns to a hero behind him and throws a bundle of money at a
// hero in front. The flying bundle sheds banknotes that flutter down and
// bursts into a shower of them on the hero it hits. Touching him or his
// bundle hurts. The whip and the gun make him reel; the plasma gun, or a
// shot while he reels from the whip, kills him, and he drops a plasma pickup.
//
// The bundle is a pooled attach actor of his own; the notes are plain
// sprites he owns and moves. His HP only tells whether he is dead.
class COfficeWork : public CActor
{
public:
    static constexpr int CLASS_ID = 38;
    // The record's patrol reach to the left; the right one is RECORD_RIGHT_END.
    static constexpr int RECORD_LEFT_END = 10;

    enum Anim
    {
        ANIM_WALK = 0,
        ANIM_SHOT_THROWING = 1,
        ANIM_SHOT = 2,
        ANIM_REEL = 3,
        ANIM_THROW = 4,
        ANIM_NOTE = 5,
        ANIM_BUNDLE = 10,
    };
    static constexpr int ANIM_COUNT = 11;
    static constexpr int NOTE_KINDS = 5;
    // Notes 0 to 9 are shed in flight, 10 to 19 burst on a hit.
    static constexpr int MONEY_PIECE_COUNT = 20;
    static constexpr int SHED_PIECE_COUNT = 10;
    // ACTOR_ATTACK_OFFICEWORK, of the worker and of his bundle.
    static constexpr int ATTACK_KIND = 11;
    // The dynamic pickup he drops: plasma ammunition.
    static constexpr int DROP_PICKUP_KIND = 4;
    // A patrol reach of 0 in the record.
    static constexpr int DEFAULT_MOVE_RANGE = 500;
    // The throw's step at which the bundle leaves the hand, the reel's that hops.
    static constexpr int THROW_RELEASE_AFRAME = 2;
    static constexpr int REEL_HOP_AFRAME = 10;
    // A hero nearer in front than this is not thrown at, px.
    static constexpr float SHOOT_MIN_X = 50.0f;
    // Where the bundle leaves from, about the worker, px.
    static constexpr float HAND_X = 80.0f;
    static constexpr float HAND_Y = 20.0f;
    // Shed notes start this far above the bundle, burst ones this far.
    static constexpr float SHED_ABOVE = 80.0f;
    static constexpr float BURST_ABOVE = 100.0f;
    static constexpr float PICKUP_ABOVE = 100.0f;
    // A bundle at or left of 0 or past this x is gone.
    static constexpr float LEVEL_END_X = 17000.0f;
    // He stays in play while a hero is nearer than this, px.
    static constexpr float STAY_REACH_X = 1500.0f;
    static constexpr float STAY_REACH_Y = 1000.0f;

    // Tuning from "officework_params": px, px/s, px/s^2 and ms.
    static int OFFICEWORK_SPEED_X;
    static int OFFICEWORK_MONEY_MOVE_SPEED_X;
    static int OFFICEWORK_GRAVITY_Y;
    static int OFFICEWORK_SHOOT_X;
    static int OFFICEWORK_BACK_X;
    static float OFFICEWORK_SHOOT_INTERVAL;
    static float OFFICEWORK_FLY_MONEY_INTERVAL;
    static int OFFICEWORK_FLY_DISPERSE_DISTANCE;
    static int OFFICEWORK_MONEY_DISPERSE_SPEED_X;
    static int OFFICEWORK_MONEY_DISPERSE_SPEED_Y;
    static int OFFICEWORK_MONEY_RESISTANCE_X;
    static int OFFICEWORK_MONEY_RESISTANCE_Y;
    // The patrol reach about the home x, shared by every worker: the one
    // initialised or activated last sets it for all.
    static int OFFICEWORK_MOVE_LEFT_X;
    static int OFFICEWORK_MOVE_RIGHT_X;

    COfficeWork();
    ~COfficeWork() override;

    static COfficeWork* CastPointer(CStateMachine* machine);

    void Draw() override;
    // The class sprite, then the bundle and the twenty notes from it; false
    // when any of them cannot be had or the sprite lacks an animation.
    bool LoadRes() override;
    // A restart: back to life, and his dropped pickup gone.
    void Reset() override;
    void Update() override;
    // Pushed up out of level floors; other actors are passed by.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    void Activate() override;
    void InActivate() override;
    // Dead, or no hero near enough; the camera is not asked.
    bool CheckInActivate(float cx, float cy) override;
    // A hero his bundle hurt tells him: he laughs.
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    void RefreshLua() override;
    bool Init() override;
    using CActor::Init;
    // Gives the bundle back to the pool and the notes up, and removes his
    // dropped pickup.
    bool Release() override;

    void ActivateAttchedActor(bool on);
    // Reads the shared patrol reach from his record.
    void UpdateMoveRange();
    // The world boxes overlap; touching edges do not.
    static bool IsCollisionWithHero(CActor* a, CActor* hero);
    // The main player furthest right, the first of equals.
    void ReCalcTarget();
    void SetIfCanShoot(bool can);
    // The throw interval has passed since the last throw (and is forgotten).
    bool GetIfCanShoot();
    // He may turn to the target: it is neither hurt nor invincible, and he may throw.
    bool GetIfCanReturn();
    // Drops the plasma pickup above him.
    void DisplayIon();
    // Death by the frame's hit; `crash` sounds the crash.
    void Die(bool crash);
    // The bundle's flight, with the index of the hero it hit or -1.
    void UpdateMoneyGroup(int hitHero);
    void UpdateMoney();

    CActor* GetTargetHero() const;
    std::uint32_t Now() const;
    float FrameInterval() const;
    bool IsOnAFrame(int anim, int aframe) const { return m_curAnim == anim && m_curAFrame == aframe; }

    UniqueTimer* m_timer;
    float m_homeX;
    std::uint32_t m_lastShootTime;
    std::uint32_t m_lastDropTime;
    CAttachActorManager* m_attachManager;
    CAttachActor* m_moneyBundle;
    AnimObject2D* m_moneyPieces[MONEY_PIECE_COUNT];
    float m_moneyVelocity[MONEY_PIECE_COUNT][2];
    int m_targetHero;
    // The handle of his dropped pickup among the level's dynamic ones; -1 none.
    int m_droppedBonus;

private:
    COfficeWork(const COfficeWork&) = delete;
    COfficeWork& operator=(const COfficeWork&) = delete;
    void RemoveDroppedBonus();
    int DamageTo(CActor* hero) const;
};
