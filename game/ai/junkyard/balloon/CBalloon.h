#pragma once

#include "ai/framework/CActor.h"

class CMessagePool;

// The balloon's tuning, from "pink_organ_params", read by the first balloon
// built.
// Degrees per second along its circle.
extern float BALLOON_ROTATE_SPEED;
// Radius of the circle, px; it also widens the area the balloon stays in.
extern float BALLOON_RADIUS;
// Downward speed when a drop starts, px/s, and its acceleration, px/s^2.
extern float BALLOON_FALLING_SPEED;
extern float BALLOON_ACCELERATION;

// A small floating enemy, built for CLASS_ID 32: it circles its spawn point
// and hurts every hero who touches it. Any hit ends it: the whip or the gun
// makes it drop until it lands and bursts, anything stronger bursts it at
// once. A hero riding the big rat into it is hurt too.
class CBalloon : public CActor
{
public:
    static constexpr int CLASS_ID = 32;

    enum Anim
    {
        ANIM_FLOAT = 0,
        ANIM_DROP = 1,
        ANIM_BURST = 2,
    };
    // The big rat's message that it ran into the balloon with its rider.
    static constexpr int SUB_RAT_RIDER_HIT = 0x4000;

    CBalloon();
    ~CBalloon() override;

    // The balloon of a state machine; another actor's machine stops with "false".
    static CBalloon* CastPointer(CStateMachine* machine);

    using CActor::Init;
    bool Init() override;
    bool Release() override;
    void RefreshLua() override;
    void Reset() override;
    // The machine's step, then the mailbox emptied: a message is read in the
    // update after it was posted.
    void Update() override;
    // Only a dropping balloon reacts, and only to level ground.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    void Activate() override;
    // Against a fixed box around the camera widened by the radius; a
    // dropping balloon that leaves it is out of play for good.
    bool CheckInActivate(float cx, float cy) override;
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;

    // A visible hero whose world box overlaps the balloon's (strictly).
    bool IsCollisionWithHero(CActor* hero);
    // The touch attack on that hero, at its own damage rules.
    void HurtHero(CActor* hero);
    // Every main player it touches takes the touch attack.
    void HurtTouchedHeroes();
    // The rider of a big rat that ran into the balloon takes the touch attack.
    void HurtRatRider();
    // One step along the circle about the spawn point.
    void Rotate(float seconds);
    // The whip's or gun's hit: the drop starts.
    void StartDrop();
    // Bursts where it is and leaves play; with `show` it plays its own
    // bursting animation too.
    void Burst(bool show);

    bool m_bFalling;
    bool m_bLanded;
    // Degrees along the circle, 0 right of the spawn point, growing clockwise.
    float m_rotateAngle;
    CMessagePool* m_pMsgPool;
};
