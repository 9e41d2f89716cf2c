#pragma once

#include "core/vuzTypes.h"

// The page that shows a trophy won, in the level and in the credits: its
// parts appear one after another, by frames since it opened. Design pixels.
namespace TrophyPage {
const int HEADER_FRAMES = 20;
const int ICON_FRAMES = 40;
const int NAME_FRAMES = 60;
const int TEXT_FRAMES = 80;
// Over the screen behind the page, alpha first.
const vuz::u32 DIM_COLOR = 0x80000000;
const int HEADER_Y = 60;
const int ICON_SIZE = 128;
const int ICON_ABOVE_CENTRE = 220;
const float NAME_SCALE = 1.5f;
// The trophy's name and text wrap this much narrower than the screen.
const int NAME_MARGIN = 280;
const int TEXT_MARGIN = 200;
const int OK_BELOW_CENTRE = 250;
// Frames of the menu sprite.
const int OK_FRAME = 4;
const int OK_PRESSED_FRAME = 5;
// An achievement's name and text in the menu strings.
inline int NameString(int id) { return 2 * (id + 115); }
inline int TextString(int id) { return 2 * id + 231; }
} // namespace TrophyPage
