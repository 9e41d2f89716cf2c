#pragma once

#include "b2Compat.h"

class CActor;

// The spider's and its venom's ground rule: once the actor's state has let
// the contact by, only level geometry of ground type 2 touching at a
// separation other than 0 counts. It pushes the actor out along the normal;
// a push up (normal y below 0) lands it and stops it. True when it counted;
// `landed` then tells whether it was a push up.
bool LandOnGround(CActor& actor, b2Shape* other, const b2ContactPoint* point, bool& landed);
