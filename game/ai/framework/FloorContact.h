#pragma once

#include "b2Compat.h"

class CActor;

// A contact normal pointing up more steeply than this (y <= -0.5) is a
// floor; anything flatter is a wall or a ceiling.
const float FLOOR_NORMAL_Y = -0.5f;

// The floor push-out of the actors that only ever stand (the squirrel, the
// big rat): the actor's current state is offered the contact first and ends
// the matter when it takes it. Then only level geometry (a shape owned by no
// actor) touching at a separation other than 0 counts, and only as a floor:
// with the normal pointing from the ground to the actor at y <= -0.5, the
// fall stops and the actor rises out of it; x never changes. True when the
// actor was pushed out. With `onGround`, every such contact also tells
// whether the ground lies below (normal y < 0), floor or not.
bool PushOutOfFloor(CActor& actor, b2Shape* other, const b2ContactPoint* point, bool* onGround = nullptr);

// What both push-outs count: the actor's current state has let the contact
// by, and it is level geometry (a shape owned by no actor) touching at a
// separation other than 0.
bool IsGroundContact(CActor& actor, b2Shape* other, const b2ContactPoint* point);

// The ground push-out of the actors that walk into walls (the muscle cat):
// the same contacts count, a floor (normal y below -0.5) as above, anything
// else stops the actor and pushes it out along the normal.
bool PushOutOfGround(CActor& actor, b2Shape* other, const b2ContactPoint* point);
