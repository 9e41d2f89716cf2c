#pragma once

#include "core/vector3d.h"

class AnimObject2D;

// Turns a sprite by `angle` radians about the z axis, about its own paint
// position; 0 leaves it unturned.
void TurnSpriteAboutItself(AnimObject2D& sprite, float angle);

// Turns a sprite about its own paint position by the shortest arc that takes
// the direction `from` to `to` (neither needs to be unit; a zero `to` is used
// as it is); opposite directions take a half turn about `halfTurnAxis`.
void TurnSpriteAlong(AnimObject2D& sprite, const vuz::core::vector3df& from, const vuz::core::vector3df& to,
                     const vuz::core::vector3df& halfTurnAxis);
