#pragma once

class AnimObject2D;

// Turns a sprite by `angle` radians about the z axis, about its own paint
// position; 0 leaves it unturned.
void TurnSpriteAboutItself(AnimObject2D& sprite, float angle);
