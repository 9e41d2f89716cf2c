#pragma once

// The menu pages' layout, read from the Lua table "user_interface" at
// start-up and by GSMainMenu::RefreshLua: positions in design units
// (1280 x 720), each on the screen, and for the keys ending in _MAX_VISIBLE
// the rows a page's window holds, where 0 or less (a missing key) means every
// item. SCALE_BETWEEN_CHARS is read with them; it lives with the menu rows
// (states/menu/CMenuState.h). Not read yet: all 0.

// The Lua table of the menu pages' and the level display's layouts.
const char* const LAYOUT_TABLE = "user_interface";

extern int SELECT_LEVEL_ITEM_X_CAP;
extern int SELECT_LEVEL_ITEM_Z_CAP;

extern int MM_MAINMENU_TITLE_X;
extern int MM_MAINMENU_TITLE_Y;
extern int MM_MAINMENU_ITEM_VGAP;
extern int MM_MAINMENU_ITEM_X;
extern int MM_MAINMENU_ITEM_Y;
extern int MM_MAINMENU_MAX_VISIBLE;

extern int MM_LEVELSELECT_TITLE_X;
extern int MM_LEVELSELECT_TITLE_Y;
extern int MM_LEVELSELECT_ITEM_X;
extern int MM_LEVELSELECT_ITEM_Y;
extern int MM_LEVELSELECT_MAX_VISIBLE;

extern int MM_OPTION_TITLE_X;
extern int MM_OPTION_TITLE_Y;
extern int MM_OPTION_ITEM_VGAP;
extern int MM_OPTION_ITEM_X;
extern int MM_OPTION_ITEM_Y;
extern int MM_OPTION_MAX_VISIBLE;

extern int MM_DIFFICULTY_TITLE_X;
extern int MM_DIFFICULTY_TITLE_Y;
extern int MM_DIFFICULTY_ITEM_VGAP;
extern int MM_DIFFICULTY_ITEM_X;
extern int MM_DIFFICULTY_ITEM_Y;
extern int MM_DIFFICULTY_MAX_VISIBLE;

extern int MM_NEWOPTION_TITLE_X;
extern int MM_NEWOPTION_TITLE_Y;
extern int MM_NEWOPTION_ITEM_VGAP;
extern int MM_NEWOPTION_ITEM_X;
extern int MM_NEWOPTION_ITEM_Y;
extern int MM_NEWOPTION_MAX_VISIBLE;

extern int MM_MULTIPLAYER_TITLE_X;
extern int MM_MULTIPLAYER_TITLE_Y;
extern int MM_ONLINE_TITLE_X;
extern int MM_ONLINE_TITLE_Y;

extern int IGM_MAIN_TITLE_X;
extern int IGM_MAIN_TITLE_Y;
extern int IGM_MAIN_ITEM_X;
extern int IGM_MAIN_ITEM_Y;
extern int IGM_MAIN_ITEM_VGAP;
extern int IGM_MAIN_MAX_VISIBLE;

// Whether the Lua state has the table's function to read from.
bool HasMenuLayout();
// Reads every key above and SCALE_BETWEEN_CHARS; a missing key reads as 0.
// A position off the design screen, a gap taller than it, a fraction or
// anything but a number is an error of data/game_config.lua naming the key
// and the value (the resource error), and reads as 0.
void ReadMenuLayout();
