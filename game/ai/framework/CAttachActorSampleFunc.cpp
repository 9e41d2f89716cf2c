/*
 * Supplies the movement, collision and death-check callbacks that a pooled sprite can be given.
 * Movement and ground contacts change m_movedPos and leave the sprite position alone, while the
 * death checks answer true when the object should end. The collision functions tell ground from
 * actors by the owner in the other shape's user data.
 */
#include "ai/framework/CAttachActorSampleFunc.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CAttachActorEx.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/ShapeProperties.h"
#include "ai/framework/TQMessagePack.h"
#include "common/runtime/Root.h"

namespace {

// A null shape, a shape without user data and one whose properties have no owner all give null,
// which the collision functions take for ground.
CActor* ContactOwner(b2Shape* shape)
{
    const ShapeProperties* properties = shape ? static_cast<const ShapeProperties*>(shape->GetUserData()) : nullptr;
    return properties ? properties->m_owner : nullptr;
}

bool IsLevelMainPlayer(const CActor* actor)
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level || !actor)
        return false;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i)
        if (level->GetMainPlayer(i) == actor)
            return true;
    return false;
}

// Overlap gives a negative separation, so the object moves against the normal, which must point
// from it to the ground: separation -3 with normal (0, 1) takes 3 off Y.
void SeparateFromGround(CAttachActorEx* a, const b2ContactPoint* contact)
{
    a->m_movedPos.X += contact->separation * contact->normal.x;
    a->m_movedPos.Y += contact->separation * contact->normal.y;
}

} // namespace

bool CAttachActorSampleFunc::DefaultNormalMovementFunc(CAttachActorEx* a)
{
    const float t = static_cast<float>(FrameIntervalTime());
    // With t = 20, a speed of 0.1 and an acceleration of 0.001 the step is 20 * (0.1 + 0.02) = 2.4
    // px. As m_v is not updated, the acceleration does not build up from frame to frame.
    a->m_movedPos.X += t * (a->m_v.X + t * a->m_a.X);
    a->m_movedPos.Y += t * (a->m_v.Y + t * a->m_a.Y);
    return true;
}

bool CAttachActorSampleFunc::DefaultBounceMovementFunc(CAttachActorEx* a)
{
    return DefaultNormalMovementFunc(a);
}

bool CAttachActorSampleFunc::DefaultNormalCollisionFunc(CAttachActorEx* a, b2Shape* other,
                                                        const b2ContactPoint* contact)
{
    CActor* owner = ContactOwner(other);
    if (!owner) {
        SeparateFromGround(a, contact);
        return true;
    }
    if (!IsLevelMainPlayer(owner) || !a->m_bHurtHero)
        return true;
    TQ_MESSAGE_PACK pack;
    pack.sub = 1;
    if (a->m_attackMode == CAttachActorEx::ATTACK_AS_OBJECT) {
        pack.tag = a->GetType();
        pack.sender = a;
    } else if (a->m_attackMode == CAttachActorEx::ATTACK_AS_OWNER && a->m_owner) {
        // The tag and the sender change together, so the hero sees the owner as the one who hit.
        // Without an owner, this mode sends nothing.
        pack.tag = a->m_owner->GetType();
        pack.sender = a->m_owner;
    } else {
        return true;
    }
    owner->ReceiveMsg(pack);
    return true;
}

bool CAttachActorSampleFunc::DefaultBounceCollisionFunc(CAttachActorEx* a, b2Shape* other,
                                                        const b2ContactPoint* contact)
{
    if (ContactOwner(other))
        return true;
    SeparateFromGround(a, contact);
    // At restitution 0.5 a speed of (0.2, 0.4) becomes (0.1, -0.2). Only Y changes sign, whatever
    // the contact's normal.
    a->m_v.set(a->m_v.X * a->m_restitution, -a->m_v.Y * a->m_restitution);
    a->SetMovementFunc(DefaultBounceMovementFunc);
    // Without this, a second contact while still near the ground would flip the speed back down.
    a->SetCollisionFunc(nullptr);
    return true;
}

bool CAttachActorSampleFunc::DefaultOutCameraCheckDeadFunc(CAttachActorEx* a)
{
    if (a->m_bDead)
        return true;
    // With no level there is no camera to be seen by, so the object ends.
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return true;
    const vuz::core::rectf camera = level->GetCameraRect();
    const vuz::core::rect<int> box = a->GetActorColBoxInWorld();
    // The comparisons are strict: a box whose right edge is at 100 is already outside a camera
    // that starts at 100.
    const bool overlaps = box.UpperLeftCorner.X < camera.LowerRightCorner.X &&
                          camera.UpperLeftCorner.X < box.LowerRightCorner.X &&
                          box.UpperLeftCorner.Y < camera.LowerRightCorner.Y &&
                          camera.UpperLeftCorner.Y < box.LowerRightCorner.Y;
    return !overlaps;
}

bool CAttachActorSampleFunc::DefaultOneTouchCheckDeadFunc(CAttachActorEx* a)
{
    return a->m_bDead;
}

bool CAttachActorSampleFunc::DefaultSuicideCheckDeadFunc(CAttachActorEx* a)
{
    return a->m_bDead;
}
