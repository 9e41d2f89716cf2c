#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IHeroHolder.h"

class CMessagePool;

// The squirrel's tuning, from "squirrel", read by the first squirrel built.
// Read and kept; the throw uses the hero's own punch-out speed instead.
extern float SQUIRREL_THROW_WORM_V;

// The red monster of the underwater levels, built for CLASS_ID 36. It stays
// on its spot turning from side to side; a hero who walks into it is seized,
// slammed five times from side to side and thrown away with a cackle. The
// whip or the gun makes it flinch, plasma kills it. A hero riding the big
// rat into it is handed over to it, unless the rat bites it to death.
//
// The hero and the big rat read its attacking flag (IsAttackFlagSet): while
// it slams, the hero ignores its grabs and the rat neither hands its rider
// over nor bites it.
class CSquirrel : public CActor, public IHeroHolder
{
public:
    static constexpr int CLASS_ID = 36;

    enum Anim
    {
        ANIM_IDLE_A = 0,
        ANIM_IDLE_B = 1,
        ANIM_FLINCH = 2,
        ANIM_SLAM = 3,
        ANIM_LAST_SLAM = 5,
    };

    // To the hero: the grab (0, 0), a slam (damage, pose), the throw (0, 0).
    static constexpr int SUB_GRAB = 1024;
    static constexpr int SUB_SLAM = 4096;
    static constexpr int SUB_THROW = 2048;
    // The slam's second value: how the hero is slammed.
    static constexpr int POSE_SLAM = 1;
    static constexpr int POSE_LAST_SLAM = 2;
    // The hero's answer to the grab.
    static constexpr int SUB_HERO_ACCEPTS = 1024;
    // From the big rat: its rider is handed over, or its bite kills.
    static constexpr int SUB_RAT_HAND_OVER = 0x4000;
    static constexpr int SUB_RAT_BITE = 8192;
    // Slams in one hold: this many of pose 1, then the last of pose 2.
    static constexpr int SLAM_COUNT = 4;

    CSquirrel();
    ~CSquirrel() override;

    // The squirrel of a state machine; another actor's machine stops with "false".
    static CSquirrel* CastPointer(CStateMachine* machine);

    using CActor::Init;
    bool Init() override;
    // False without its sprite, so that the level leaves it out.
    bool LoadRes() override;
    bool Release() override;
    void RefreshLua() override;
    void Reset() override;
    // The machine's step, then the mailbox emptied: a message is read in the
    // update after it was posted.
    void Update() override;
    // Only level ground below it stops its fall; it never moves sideways.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    // Only the plasma's aim picks it.
    bool IsAutoAimingTarget(int weaponKind) override;
    bool HasCollision() override { return true; }
    void Activate() override;
    // A squirrel holding a hero stays, however far from the camera.
    bool CheckInActivate(float cx, float cy) override;
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    bool IsAttackFlagSet() const override { return m_bAttacking; }

    // A visible hero whose world box overlaps the squirrel's (strictly).
    bool IsCollisionWithHero(CActor* hero);
    // Grabs every main player who touches it and is neither hurt nor held;
    // the last of them in index order is the one it holds. True when it
    // grabbed one.
    bool IsAttackHero();
    // The big rat's rider, when a rat handed him over, is grabbed.
    void TakeRatRider();
    // The big rat's bite is in the mailbox.
    bool IsBittenByRat();
    // The hero's answer to a grab is in the mailbox.
    bool HasHeroAccepted();
    // The held hero slammed in that pose, at his own damage rules.
    void SendHeroHurt(int pose);
    // The held hero thrown away and forgotten; the attack is over.
    void ReleaseHero();
    // The held hero died: forgotten without a throw.
    void ForgetHero();

    // Slams still to come in the attack.
    int m_attackCount;
    bool m_bAttacking;
    CMessagePool* m_pMsgPool;

private:
    void Grab(CActor* hero);
    void Post(CActor* hero, int sub, int param1, int param2);
};
