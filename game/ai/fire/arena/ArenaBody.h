#pragma once

#include "b2Compat.h"

class CActor;

// What the arena's pillar and platform share: a body of their own holding
// one sensor polygon, and the push-out from level geometry.
namespace arena {

// A body at the actor's position with one sensor polygon of the category,
// owned by the actor. Nothing without a world, when the actor has a body
// already, or when the corners make no polygon the physics takes (a frame
// whose box is too small): then it stays without a body.
void CreatePolygonBody(CActor& actor, b2World* world, const b2Vec2* corners, int count, int category);

// The actor's current state is asked first; then only level geometry of a
// solid category that overlaps it pushes it out: a floor or gentle slope
// (normal y below -0.5) only upwards, stopping its fall, anything else
// along the normal, stopping it. False for a contact that was not such;
// otherwise `ny` is the normal's y, pointing from the geometry to the actor.
bool PushOutOfGeometry(CActor& actor, b2Shape* other, const b2ContactPoint* point, float& ny);

} // namespace arena
