#pragma once

// Sprite files that more than one screen draws.
const char* const MENU_SPRITE_FILE = "data/2d/menu_resource.bsprite";
const char* const STICK_SPRITE_FILE = "data/2d/stick_buttons.bsprite";
// The continue screen's jar, which the level summary drops too.
const char* const JAR_SPRITE_FILE = "data/2d/continue_yes.bsprite";
