#pragma once

#include "core/position2d.h"

class CActor;

// Walking an actor along the line the level's line physics has locked it to
// (the actor registers and locks itself first).

// Where the actor's key point gets by `distance` px along its line (negative:
// backwards), as the actor position to set. With `runOn` it follows the line
// round its corners; without, it stops at the next corner, steps onto the
// next segment and sets *corner. False, with pos untouched, when the level
// has no line physics, the actor is not locked or the line's last point is
// reached.
bool NextLinePosition(CActor* actor, float distance, bool runOn, vuz::core::position2df& pos,
                      bool* corner = nullptr);

// The actor moves there (z 0) following its line round the corners; false,
// leaving it where it is, at the end of its line or without one.
bool moveAlongLine(CActor* actor, float distance);
