#include "ai/framework/FloorContact.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CActorState.h"
#include "ai/framework/ShapeProperties.h"

namespace {

// Steeper than this the contact is a wall or a ceiling, which these actors ignore.
const float FLOOR_NORMAL_Y = -0.5f;

} // namespace

bool PushOutOfFloor(CActor& actor, b2Shape* other, const b2ContactPoint* point)
{
    if (!other || !point)
        return false;
    CActorState* state = dynamic_cast<CActorState*>(actor.GetCurrentState());
    if (state && state->CheckCollision(&actor, other, point))
        return false;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    const float s = point->separation;
    const float ny = point->normal.y;
    if ((properties && properties->m_owner) || s == 0.0f || ny > FLOOR_NORMAL_Y)
        return false;
    actor.ResetVY();
    actor.SetPosition(actor.m_pos.X, actor.m_pos.Y - s * ny, 0.0f);
    return true;
}
