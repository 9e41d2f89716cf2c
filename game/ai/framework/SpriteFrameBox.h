#pragma once

#include "core/rect.h"

class AnimObject2D;

// Rectangle r of what the object shows (its animation's current step, or its
// fixed frame without an animation) under its drawing flags, or that step's
// or frame's bounding box when it has no such rectangle. Empty without a
// sprite, or when the animation or frame is missing or has no steps.
vuz::core::rect<int> SpriteFrameBox(const AnimObject2D& object, int r);
