/*
 * Moves an actor out of the ground along the contact normal, and stops it when the push is
 * upwards.
 */
#include "ai/elect/spider/GroundLanding.h"

#include "ai/framework/CActor.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/Physics.h"

bool LandOnGround(CActor& actor, b2Shape* other, const b2ContactPoint* point, bool& landed)
{
    if (!IsGroundContact(actor, other, point) || !(other->GetFilterData().categoryBits & PHY_BOX_TYPE_GROUND))
        return false;
    landed = point->normal.y < 0.0f;
    if (landed)
        actor.SetV(0.0f, 0.0f);
    // With normal (0, -1), separation -3 and Y 200, Y becomes 197, three up.
    actor.SetPosition(actor.m_pos.X - point->separation * point->normal.x,
                      actor.m_pos.Y - point->separation * point->normal.y, 0.0f);
    return true;
}
