#pragma once

// What the content tests measure the project's actors against: the game's
// tick, the hero's body and where a rider of the iron cage stands.

#include "contentgen/SpriteData.h"

namespace test {

// One tick of the sprites' animation clock, in ms.
const float TICK_MS = 1000.0f / 21.333334f;

// The hero's body, about his feet.
const contentgen::SpriteRect HERO{-18, -98, 18, 0};

// A rider stands this far above the cage's position.
const int CAGE_FLOOR = 20;

} // namespace test
