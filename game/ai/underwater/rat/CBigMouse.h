#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IRideableVehicle.h"

class CMessagePool;

// The big rat's tuning, from "big_mouse", read by the first rat built.
// Walking out and carrying a rider, px/s.
extern int BIGMOUSE_MOVE_SPEED;
// Running off at the end of its run, px/s.
extern int BIGMOUSE_LEAVING_SPEED;
// From the door's opening to walking out, ms.
extern float BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME;

// The ridable rat of the underwater levels, built for CLASS_ID 37. It waits
// behind its door until a boss trigger opens it, walks out to its waiting
// spot and offers itself to a hero falling onto it. Ridden, it runs left by
// itself and bites at the rider's action keys, until its run's length is
// done or it runs into a balloon or a squirrel: then it drops its rider
// (hurt by the balloon, or into the squirrel's grip) and runs on; at the end
// of its run it turns round and runs off. A squirrel it meets while biting
// dies. Nothing hurts it.
//
// A rat facing right moves left: every horizontal speed is -speed facing
// right, +speed facing left, and both of its lengths are measured leftwards
// from where it first came into play.
class CBigMouse : public CActor, public IRideableVehicle
{
public:
    static constexpr int CLASS_ID = 37;

    enum Anim
    {
        ANIM_WALK = 0,
        ANIM_WAIT = 1,
        ANIM_BITE = 2,
        ANIM_RIDE = 3,
    };
    enum Stage
    {
        STAGE_BEHIND_DOOR = 0,
        STAGE_WALK_OUT = 1,
        STAGE_WAIT_RIDER = 2,
        STAGE_RIDDEN = 3,
        STAGE_AFTER_CRASH = 4,
        STAGE_RUN_OFF = 5,
    };
    // Record fields: the run's and the walk-out's lengths, px left of the anchor.
    static constexpr int RECORD_LEFT_END = 10;
    static constexpr int RECORD_RIGHT_END = 11;
    // What a length of exactly 0 stands for, px.
    static constexpr int DEFAULT_LEFT_RANGE = 4500;
    static constexpr int DEFAULT_RIGHT_RANGE = 500;

    // To a hero: the boarding offer, and the end of his ride.
    static constexpr int SUB_OFFER = 1024;
    static constexpr int SUB_RIDE_END = 2048;
    // To a balloon or a squirrel it ran into with its rider: the rider is
    // theirs (the balloon hurts him, the squirrel grabs him).
    static constexpr int SUB_HAND_OVER = 0x4000;
    // To a squirrel it ran into while biting: the squirrel dies.
    static constexpr int SUB_BITE = 8192;
    // The hero's answer to the offer.
    static constexpr int SUB_BOARDED = 1024;
    // The rider's keys that make it bite: jump, whip and shoot.
    static constexpr int BITE_KEYS = 16 | 32 | 64;
    // A bite pressed while the bite is at this step or before is not restarted.
    static constexpr int BITE_LAST_REFUSING_STEP = 5;
    // The on-screen pad's layout while it is ridden, and after.
    static constexpr int PAD_MODE_RIDE = 4;
    static constexpr int PAD_MODE_NORMAL = 0;

    CBigMouse();
    ~CBigMouse() override;

    // The rat of a state machine; another actor's machine stops with "false".
    static CBigMouse* CastPointer(CStateMachine* machine);

    using CActor::Init;
    bool Init() override;
    bool Release() override;
    void RefreshLua() override;
    // The class sprite; false, and the level leaves the rat out, when the
    // file is missing or lacks one of the four animations.
    bool LoadRes() override;
    // The machine's step, then the mailbox emptied: a message is read in the
    // update after it was posted.
    void Update() override;
    // Level ground only; a floor lifts it and stops its fall.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    // The first activation takes the anchor; each one copies the lengths
    // from the record and starts again behind the door.
    void Activate() override;
    // The door opens: it walks out once the delay has passed.
    void ActivateByTrigger() override;
    // Waiting and walking out it stays in play wherever the camera is; a
    // hero at its door's window brings it back.
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float cx, float cy) override;
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;

    // Free to take a rider: none set, not ridden, and no hero's boarding
    // answer waiting in its mailbox.
    bool IsAvaliable() override;

    // The hero falls, his feet more than 30 px above the rat, and his body
    // overlaps the box over the saddle (strictly).
    bool IsHeroCanRide(CActor* hero);
    // The two actors' bodies overlap (strictly).
    bool IsCollisionWithActor(CActor* actor);
    // Further left of the anchor than the length.
    bool IsOutRange(float range);
    // The end of the run and of the walk-out; a length of 0 is first made
    // the default.
    bool MoveToLeftRange();
    bool MoveToRightRange();
    // A main player in the window left of and below the anchor where the
    // door is seen.
    bool CheckActivateMouse();
    // After a crash: not ridden, walking on at the same speed.
    void ChangeToCollideState();
    // Turns round and runs off.
    void ChangeToLeavingState();
    // The rider's keys, a bite, and the balloons and squirrels run into,
    // then the end of the run.
    void UpdateRide();
    // Horizontal speed of that size in the direction it moves.
    void SetSpeedByFacing(float speed);
    // A hero's boarding answer in the mailbox: he rides from now on.
    void TakeRider();
    // Offers the ride to each main player who can take it.
    void OfferRide();

    int m_stage;
    bool m_bOnGround;
    bool m_bRidden;
    bool m_bTriggered;
    // Game time of the last door opening or activation, ms.
    unsigned m_triggerTime;
    // Owned.
    CMessagePool* m_pMsgPool;
    float m_anchorX;
    float m_anchorY;
    short m_leftRange;
    short m_rightRange;

private:
    // The rider leaves: told so, and the pad back to normal.
    void DropRider();
    void CrashInto(CActor* actor);
    void Post(CActor* to, int sub);
};
