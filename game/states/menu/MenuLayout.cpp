#include "states/menu/MenuLayout.h"

#include "ai/framework/LuaTuning.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/GameGlobals.h"
#include "states/menu/CMenuState.h"

#include <climits>
#include <string>

int SELECT_LEVEL_ITEM_X_CAP = 0;
int SELECT_LEVEL_ITEM_Z_CAP = 0;

int MM_MAINMENU_TITLE_X = 0;
int MM_MAINMENU_TITLE_Y = 0;
int MM_MAINMENU_ITEM_VGAP = 0;
int MM_MAINMENU_ITEM_X = 0;
int MM_MAINMENU_ITEM_Y = 0;
int MM_MAINMENU_MAX_VISIBLE = 0;

int MM_LEVELSELECT_TITLE_X = 0;
int MM_LEVELSELECT_TITLE_Y = 0;
int MM_LEVELSELECT_ITEM_X = 0;
int MM_LEVELSELECT_ITEM_Y = 0;
int MM_LEVELSELECT_MAX_VISIBLE = 0;

int MM_OPTION_TITLE_X = 0;
int MM_OPTION_TITLE_Y = 0;
int MM_OPTION_ITEM_VGAP = 0;
int MM_OPTION_ITEM_X = 0;
int MM_OPTION_ITEM_Y = 0;
int MM_OPTION_MAX_VISIBLE = 0;

int MM_DIFFICULTY_TITLE_X = 0;
int MM_DIFFICULTY_TITLE_Y = 0;
int MM_DIFFICULTY_ITEM_VGAP = 0;
int MM_DIFFICULTY_ITEM_X = 0;
int MM_DIFFICULTY_ITEM_Y = 0;
int MM_DIFFICULTY_MAX_VISIBLE = 0;

int MM_NEWOPTION_TITLE_X = 0;
int MM_NEWOPTION_TITLE_Y = 0;
int MM_NEWOPTION_ITEM_VGAP = 0;
int MM_NEWOPTION_ITEM_X = 0;
int MM_NEWOPTION_ITEM_Y = 0;
int MM_NEWOPTION_MAX_VISIBLE = 0;

int MM_MULTIPLAYER_TITLE_X = 0;
int MM_MULTIPLAYER_TITLE_Y = 0;
int MM_ONLINE_TITLE_X = 0;
int MM_ONLINE_TITLE_Y = 0;

int IGM_MAIN_TITLE_X = 0;
int IGM_MAIN_TITLE_Y = 0;
int IGM_MAIN_ITEM_X = 0;
int IGM_MAIN_ITEM_Y = 0;
int IGM_MAIN_ITEM_VGAP = 0;
int IGM_MAIN_MAX_VISIBLE = 0;

namespace {

// What a key of the layout is, and so what the menu pages can take of it.
enum KeyKind {
    // Across the design screen, 0 to SCREEN_WIDTH.
    ACROSS,
    // Down the design screen, 0 to SCREEN_HEIGHT; a gap between rows too.
    DOWN,
    // Rows of a page's window (0 or less: every row), or a key no page
    // draws with: any whole number.
    WHOLE,
};

struct LayoutKey
{
    const char* name;
    int* value;
    KeyKind kind;
};

#define LAYOUT_KEY(name, kind) {#name, &name, kind}
const LayoutKey LAYOUT_KEYS[] = {
    LAYOUT_KEY(SELECT_LEVEL_ITEM_X_CAP, WHOLE),
    LAYOUT_KEY(SELECT_LEVEL_ITEM_Z_CAP, WHOLE),
    LAYOUT_KEY(MM_MAINMENU_TITLE_X, ACROSS),
    LAYOUT_KEY(MM_MAINMENU_TITLE_Y, DOWN),
    LAYOUT_KEY(MM_MAINMENU_ITEM_VGAP, DOWN),
    LAYOUT_KEY(MM_MAINMENU_ITEM_X, ACROSS),
    LAYOUT_KEY(MM_MAINMENU_ITEM_Y, DOWN),
    LAYOUT_KEY(MM_MAINMENU_MAX_VISIBLE, WHOLE),
    LAYOUT_KEY(MM_LEVELSELECT_TITLE_X, ACROSS),
    LAYOUT_KEY(MM_LEVELSELECT_TITLE_Y, DOWN),
    LAYOUT_KEY(MM_LEVELSELECT_ITEM_X, ACROSS),
    LAYOUT_KEY(MM_LEVELSELECT_ITEM_Y, DOWN),
    LAYOUT_KEY(MM_LEVELSELECT_MAX_VISIBLE, WHOLE),
    LAYOUT_KEY(MM_OPTION_TITLE_X, ACROSS),
    LAYOUT_KEY(MM_OPTION_TITLE_Y, DOWN),
    LAYOUT_KEY(MM_OPTION_ITEM_VGAP, DOWN),
    LAYOUT_KEY(MM_OPTION_ITEM_X, ACROSS),
    LAYOUT_KEY(MM_OPTION_ITEM_Y, DOWN),
    LAYOUT_KEY(MM_OPTION_MAX_VISIBLE, WHOLE),
    LAYOUT_KEY(MM_DIFFICULTY_TITLE_X, ACROSS),
    LAYOUT_KEY(MM_DIFFICULTY_TITLE_Y, DOWN),
    LAYOUT_KEY(MM_DIFFICULTY_ITEM_VGAP, DOWN),
    LAYOUT_KEY(MM_DIFFICULTY_ITEM_X, ACROSS),
    LAYOUT_KEY(MM_DIFFICULTY_ITEM_Y, DOWN),
    LAYOUT_KEY(MM_DIFFICULTY_MAX_VISIBLE, WHOLE),
    LAYOUT_KEY(MM_NEWOPTION_TITLE_X, ACROSS),
    LAYOUT_KEY(MM_NEWOPTION_TITLE_Y, DOWN),
    LAYOUT_KEY(MM_NEWOPTION_ITEM_VGAP, DOWN),
    LAYOUT_KEY(MM_NEWOPTION_ITEM_X, ACROSS),
    LAYOUT_KEY(MM_NEWOPTION_ITEM_Y, DOWN),
    LAYOUT_KEY(MM_NEWOPTION_MAX_VISIBLE, WHOLE),
    LAYOUT_KEY(MM_MULTIPLAYER_TITLE_X, ACROSS),
    LAYOUT_KEY(MM_MULTIPLAYER_TITLE_Y, DOWN),
    LAYOUT_KEY(MM_ONLINE_TITLE_X, ACROSS),
    LAYOUT_KEY(MM_ONLINE_TITLE_Y, DOWN),
    LAYOUT_KEY(IGM_MAIN_TITLE_X, ACROSS),
    LAYOUT_KEY(IGM_MAIN_TITLE_Y, DOWN),
    LAYOUT_KEY(IGM_MAIN_ITEM_X, ACROSS),
    LAYOUT_KEY(IGM_MAIN_ITEM_Y, DOWN),
    LAYOUT_KEY(IGM_MAIN_ITEM_VGAP, DOWN),
    LAYOUT_KEY(IGM_MAIN_MAX_VISIBLE, WHOLE),
};
#undef LAYOUT_KEY

// The key's value, held to what its kind can take: anything else (off the
// screen, a fraction, not a number) is an error of data/game_config.lua
// naming the key and the value, and reads as 0. A missing key reads as 0.
int ReadKey(const LayoutKey& key)
{
    const ScriptCalls calls(GAME_CONFIG_SCRIPT);
    const lua_tinker::returned_value value = getConfigValue<lua_tinker::returned_value>(key.name, LAYOUT_TABLE);
    if (value.type == LUA_TNIL || value.type == LUA_TNONE)
        return 0;
    int least = INT_MIN;
    int most = INT_MAX;
    if (key.kind == ACROSS || key.kind == DOWN) {
        least = 0;
        most = key.kind == ACROSS ? SCREEN_WIDTH : SCREEN_HEIGHT;
    }
    const std::string source = std::string("`") + LAYOUT_TABLE + "' gave " + key.name;
    return static_cast<int>(HeldToRange(source, value, least, most));
}

} // namespace

bool HasMenuLayout()
{
    if (!L)
        return false;
    lua_getglobal(L, LAYOUT_TABLE);
    const bool found = lua_isfunction(L, -1);
    lua_pop(L, 1);
    return found;
}

void ReadMenuLayout()
{
    SCALE_BETWEEN_CHARS = getConfigValue<float>("SCALE_BETWEEN_CHARS", LAYOUT_TABLE);
    for (const LayoutKey& key : LAYOUT_KEYS)
        *key.value = ReadKey(key);
}
