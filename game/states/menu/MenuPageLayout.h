#pragma once

#include "core/vuzTypes.h"

// Places and colours that more than one menu page shares. Design units
// unless told otherwise.
const int TITLE_X = 105;
const int TITLE_Y = 54;
// Colour word, alpha first.
const vuz::u32 TITLE_COLOR = 0xFF00FFFF;

// The sliders' x over the main menu and over the level.
const int MAIN_BAR_X = 450;
const int PAUSE_BAR_X = 300;

// The corner of the debug taps, logic pixels, ends included.
const int CORNER_RIGHT = 120;
const int CORNER_BOTTOM = 119;
