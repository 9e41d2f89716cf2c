/*
 * Decides whether a physics contact is the actor touching level ground, and moves the actor out of
 * it. Both push-outs filter through IsGroundContact, which may hand the contact to the actor's
 * state, so each calls it just once.
 */
#include "ai/framework/FloorContact.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CActorState.h"
#include "ai/framework/ShapeProperties.h"

bool IsGroundContact(CActor& actor, b2Shape* other, const b2ContactPoint* point)
{
    if (!other || !point)
        return false;
    CActorState* state = dynamic_cast<CActorState*>(actor.GetCurrentState());
    if (state && state->CheckCollision(&actor, other, point))
        return false;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    return !(properties && properties->m_owner) && point->separation != 0.0f;
}

bool PushOutOfFloor(CActor& actor, b2Shape* other, const b2ContactPoint* point, bool* onGround)
{
    if (!IsGroundContact(actor, other, point))
        return false;
    // Written before the floor test, so walls and ceilings report too; an uncounted contact leaves
    // it untouched.
    if (onGround)
        *onGround = point->normal.y < 0.0f;
    if (point->normal.y > FLOOR_NORMAL_Y)
        return false;
    actor.ResetVY();
    // With separation -4 and normal y -1, y drops by 4, which is upwards.
    actor.SetPosition(actor.m_pos.X, actor.m_pos.Y - point->separation * point->normal.y, 0.0f);
    return true;
}

bool PushOutOfGround(CActor& actor, b2Shape* other, const b2ContactPoint* point)
{
    if (!IsGroundContact(actor, other, point))
        return false;
    const float s = point->separation;
    const b2Vec2 n = point->normal;
    // Exactly -0.5 goes to the else branch here, while PushOutOfFloor takes it as a floor.
    if (n.y < FLOOR_NORMAL_Y) {
        actor.ResetVY();
        actor.SetPosition(actor.m_pos.X, actor.m_pos.Y - s * n.y, 0.0f);
    } else {
        actor.SetV(0.0f, 0.0f);
        actor.SetPosition(actor.m_pos.X - s * n.x, actor.m_pos.Y - s * n.y, 0.0f);
    }
    return true;
}
