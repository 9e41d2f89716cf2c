#pragma once

#include "ai/framework/CActor.h"

// A small short-lived actor that another throws, shoots or drops: a spent
// cartridge, a bomb, a bottle, an egg, a ball, debris. None has a level
// record; the attached-actor pool hands them out and owns them.
//
// Its user gives it a sprite, a state of its own that moves it and decides
// when it hits or dies, a ground reaction kind and a bounce factor. The
// actor itself reacts to the level's ground boxes, tests its hits against
// the heroes and copies itself through the pool.
class CAttachActor : public CActor
{
public:
    // The ground reaction kinds (m_collideType).
    enum CollideType
    {
        // Up at the bounce factor of the fall, straight, and falls through.
        COLLIDE_BOUNCE_UP = 1,
        // Stops on ground below: on a floor only falling, on a slope wholly.
        COLLIDE_LAND = 2,
        // Up at the bounce factor, keeping its x speed, and falls through.
        COLLIDE_BOUNCE_ON = 3,
        // Reflected, always leaving to the right.
        COLLIDE_REFLECT_RIGHT = 4,
        // Sticks to ground below and shows animation 2.
        COLLIDE_STICK = 5,
        // As COLLIDE_BOUNCE_UP, with a bonk.
        COLLIDE_BOUNCE_UP_BONK = 6,
        // A ball bouncing on ground below.
        COLLIDE_BALL_BOUNCE = 7,
        // A ball rolling down slopes.
        COLLIDE_BALL_ROLL = 8,
        // Slides along ground below.
        COLLIDE_SLIDE = 9,
    };

    // The bounce factor of a new or reset actor.
    static constexpr float DEFAULT_BOUNCE = 0.5f;

    CAttachActor(CActor* owner, float bounce);
    // A copy with a sound list of its own and no physics body.
    CAttachActor(const CAttachActor& other);

    // Visible, with the pooled actor's type tag.
    bool Init() override;
    using CActor::Init;
    // The pool owns the actor: nothing is given up before it is deleted.
    bool Release() override { return true; }
    // The ground reaction; the current state is asked first.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    bool HasCollision() override { return true; }
    // A hero tells the actor that caught it who it holds.
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;

    // The hand-out state: still, armed, kind 1, bounce 0.5, aimed at by
    // every weapon. Position, sprite, state and m_time stay as they are.
    void ResetActorState();
    // The world collision boxes overlap; touching edges do not.
    bool IsCollisionWithHero(CActor* other);
    // Main player 0 of the running level; null without one.
    static CActor* GetHero();
    // Handed out, in play and visible: drawn by its user.
    static bool IsShown(const CAttachActor* actor);
    // Every active main player it overlaps takes the attack of that kind;
    // true when one was hit.
    bool TryToAttack(int attackKind);
    // Every main player it overlaps, active or not, takes a peck-like
    // attack (kind 1), unless the sprite is flipped upside down.
    void TryToAttack();
    // A copy from the pool with the default collision shape prepared.
    CAttachActor* Clone();
    // Takes over everything of the other actor but its sound list, its
    // physics body and its shape: the copy gets a shape definition of its
    // own and no body until it is added to the world.
    void CopyFrom(const CAttachActor& other);

    // The actor that threw it; users that need it set it to themselves.
    CActor* m_owner;
    // The ground reaction is armed.
    bool m_bCollide;
    // Factor on reflected speeds.
    float m_bounce;
    // A CollideType.
    int m_collideType;
    // The last accepted ground contact came from below.
    bool m_bOnGround;
    // Handed out by the pool.
    bool m_bInUse;
    // ms, counted by the user's states.
    unsigned int m_time;

private:
    bool AcceptsGroundContact(b2Shape* other, const b2ContactPoint* point) const;
    // A landing fast enough puffs smoke where the actor is pushed out to.
    void PuffSmoke(const b2Vec2& pushOut);
    void React(const b2Vec2& n);
    void BounceBall(const b2Vec2& n);
    void RollBall(const b2Vec2& n);
};
