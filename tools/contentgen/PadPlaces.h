#pragma once

// The on-screen pad's controls by name, at the places the game's pad has
// them (game/common/input/PadLayout.h), for pictures that show the pad.

#include <string>

namespace contentgen {

// The middle of the control named stick, jump, shoot, whip or pause, in
// pixels of the 480 x 320 landscape touch space; false for any other name.
bool padPlace(const std::string& control, float& x, float& y);

// The names padPlace knows, for messages.
const char* padControlNames();

} // namespace contentgen
