#pragma once

#include "ai/framework/CActor.h"

// The hero's suit lying in a level. It falls, rests and slides on the
// ground, rides conveyors and is thrown up by super jumps. A bare hero
// coming down onto it is told so; landing there he puts it on, and the suit
// leaves play. A suit whose record names an attached actor starts out of
// play and comes in only when something brings it (the fan knocking it off).
class CArmor : public CActor
{
public:

    CArmor();

    void Draw() override { CActor::Draw(); }
    // The record only: the loader loads the sprite next.
    bool Init(const short* record) override;
    // An attached suit stays out of play.
    void Reset() override;
    void Update() override;
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    // Worn, it is gone from the level.
    bool IsDead() override { return m_bRemoved; }
    bool HasCollision() override { return true; }
    void Activate() override;
    void InActivate() override { CActor::InActivate(); }
    // Never while active or worn; the activation area is twice as wide.
    bool CheckActivate(float cx, float cy) override;
    // Once active it stays at any distance from the camera until worn.
    bool CheckInActivate(float, float) override { return m_bRemoved; }
    // A super jump's throw, for the next update.
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override;
    // The suit is never a target of the hero's aim.
    bool Init() override;
    bool Release() override { return true; }

    // False when the suit is already gone; otherwise it leaves play, unseen.
    bool PutOnArmor();
    // Tells each bare main player falling into the suit's box that it is there.
    void CheckAndSendArmorNotify();

    // Landed fast on free ground: the slide's friction works.
    bool m_bSliding;
    // px/s; a throw upwards asked for the next update, 0 for none.
    float m_jumpV;
    // The slide's deceleration per px/s of speed, set by a fast landing.
    float m_slideFriction;
    int m_bAttached;
    int m_attachActorId;
};
