// The level table of the level script, the current level's values, level
// numbering and the release of what the states share.
#include "states/Game.h"

#include "ai/framework/CAttachActorExManager.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/Physics.h"
#include "ai/lab/eyewindow/CEyeWindow.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "lua/LuaTinker.h"
#include "nodes/BCTextSceneNode.h"
#include "video/IVideoDriver.h"

#include <cstring>
#include <cwchar>
#include <string>

// Game::m_curLevelSettings points here for good. ReadSettings changes the contents in place, so
// whoever holds that pointer sees the new level's values.
LEVEL_SETTINGS g_levelSettings = {100};

GSLevel* Game::m_Curlevel = nullptr;
LEVEL_TYPE Game::m_curLevelType = LEVEL_TYPE_NONE;
// At -1 there is no current level, and InitLevelInfo then reads the whole table instead of one
// level.
int Game::m_curLevelId = -1;
// Stands in for level 0 when GetMainLevelIdByLevel looks for the main level.
int Game::m_preLevelId = 1;
int Game::m_nextLevelId = -1;
int Game::m_playerCount = 1;

int Game::m_totalLevelNumber = 0;
// This and the other arrays of the table are allocated together by ReadAllLevels and freed
// together by ReleaseLevelInfo. They are indexed by level, from 0.
vuz::core::stringw* Game::m_pAllLevelNames = nullptr;
vuz::core::stringw* Game::m_pAllLevelMenuTitles = nullptr;
int* Game::m_pAllLevelMenuAnimIDs = nullptr;
unsigned* Game::m_pAllLevelCardColours = nullptr;
int Game::m_mainLevelCount = 0;
// Indexed by main level, not by level. Only the first m_mainLevelCount entries are filled, in
// rising order.
int* Game::m_mainLevelStartIndex = nullptr;

vuz::core::stringc Game::m_curLevelPhyFile;
vuz::core::stringc Game::m_curLevelTriggersFile;
vuz::core::stringc Game::m_curLevelLayerFile;
vuz::core::stringc Game::m_curLevelSceneNodeFile;
vuz::core::stringc Game::m_curLevelBackGroundFile;
int Game::m_curLevelBackGroundType = 0;
vuz::core::stringc Game::m_curLevelBackGroundAnim;
vuz::core::array<vuz::core::stringc> Game::m_curLevelQelTexturesNames;
vuz::core::stringc Game::m_curLevelBonusFile;
vuz::core::stringc Game::m_curLevelBG_Sound;
vuz::core::stringc Game::m_curLevel_SoundBank;
int Game::m_curLevelCameraTargetOffsetY = 0;
int Game::m_curLevelWormJumpSpeedModifierX = 0;
int Game::m_curLevelRightFringe = 0;
int Game::m_curLevelBottomFringe = 0;
int Game::m_curLevelPassTimeThres = 0;
float Game::m_curLevelDifficulty[Game::DIFFICULTY_COUNT] = {};
LEVEL_SETTINGS* const Game::m_curLevelSettings = &g_levelSettings;
vuz::core::array<Game::FOREGROUND_PROPERTY> Game::m_foregroundProperties;
vuz::core::map<int, int> Game::m_curLevelEnemyCount;
bool Game::m_isStartPosition = false;
vuz::core::position2df Game::m_startPosition(0.0f, 0.0f);
int Game::m_continueTimes = 0;
int Game::m_mainLevelTimeForRecord = 0;

namespace {

// A level whose name starts with this belongs to the main level before it.
const wchar_t SUB_LEVEL_MARK = L'@';
// These are keys into the script's tables, picked by the difficulty number, so their order must
// follow that number: 2 reads "hard".
const char* const DIFFICULTY_NAMES[Game::DIFFICULTY_COUNT] = {"easy", "normal", "hard", "original"};
const char* const ANY_TEXTURES = "*";
const char* const LEVEL_INFO_FUNCTION = "GetLevelInfo";

// Levels 0..27 take their menu titles from the menu strings 117.., where
// string 119 belongs to something else.
const int MENU_TITLE_STRING_COUNT = 28;
const int FIRST_MENU_TITLE_STRING = 117;

bool IsLuaFunction(const char* name)
{
    // The lookup leaves the value on the Lua stack, also when it is nil; the pop below keeps the
    // stack balanced.
    lua_tinker::get_field(L, LUA_GLOBALSINDEX, name);
    const bool found = lua_isfunction(L, -1);
    lua_pop(L, 1);
    return found;
}

vuz::core::stringw WideText(const char* text) { return vuz::core::stringw(text ? text : ""); }
vuz::core::stringc Text(const char* text) { return vuz::core::stringc(text ? text : ""); }

// Where a value of a level's entry came from, in a report.
std::string LevelSource(const char* key, int luaIndex)
{
    // For the key bg and index 3 this gives "`GetLevelInfo(3)' gave bg". The index is the
    // script's, one above the level id.
    return "`" + std::string(LEVEL_INFO_FUNCTION) + "(" + std::to_string(luaIndex) + ")' gave " + key;
}

// A text of the level's entry, held to the most its kind may hold.
const char* LevelText(lua_tinker::table& level, const char* key, int luaIndex, lua_tinker::text_kind kind)
{
    return HeldToLength(LevelSource(key, luaIndex), level.get<const char*>(key), kind);
}

const wchar_t* WithoutSubLevelMark(const vuz::core::stringw& name)
{
    // The result points into the given string, so it lasts only as long as that string stays
    // unchanged.
    const wchar_t* text = name.c_str();
    // "@Cave" gives "Cave", while a name without the mark comes back whole. An empty name is fine,
    // since its first character is the terminator.
    return text[0] == SUB_LEVEL_MARK ? text + 1 : text;
}

void ReadTextureNames(const char* list, vuz::core::array<vuz::core::stringc>& names)
{
    // Commas and semicolons both separate. "a,,b;" gives the two names a and b, because empty
    // pieces are dropped; a null or empty list, or separators alone, gives the single entry "*".
    names.clear();
    const char* piece = list ? list : "";
    while (*piece) {
        const size_t length = std::strcspn(piece, ",;");
        if (length > 0)
            names.push_back(vuz::core::stringc(piece, static_cast<vuz::u32>(length)));
        piece += length;
        // Steps over the separator, but never over the terminator, which has to end the loop.
        if (*piece)
            ++piece;
    }
    if (names.empty())
        names.push_back(vuz::core::stringc(ANY_TEXTURES));
}

void ReadForeground(int luaIndex, vuz::core::array<Game::FOREGROUND_PROPERTY>& properties)
{
    properties.clear();
    // The count is asked for within fixed limits, so a script cannot make the loop below run on
    // without end.
    const int count = CallForNumberIn(0, Game::MAX_FOREGROUND_COUNT, "GetForegroundAnimNum", luaIndex);
    for (int k = 1; k <= count; ++k) {
        lua_tinker::table t = lua_tinker::call<lua_tinker::table>(L, "GetForegroundProperty", luaIndex, k);
        Game::FOREGROUND_PROPERTY p;
        p.ground_type = t.get<int>("ground_type");
        const std::string source =
            "`GetForegroundProperty(" + std::to_string(luaIndex) + ", " + std::to_string(k) + ")' gave anim";
        p.anim = Text(HeldToLength(source, t.get<const char*>("anim"), lua_tinker::text_kind::path));
        p.animID = t.get<int>("animID");
        p.initAnimNum = t.get<int>("initAnimNum");
        p.layer = t.get<int>("layer");
        p.vx_near = t.get<float>("vx_near");
        p.vy = t.get<float>("vy");
        p.pos_min = t.get<float>("pos_min");
        p.pos_max = t.get<float>("pos_max");
        p.pos_v_0 = t.get<float>("pos_v_0");
        p.interval_time_min = t.get<float>("interval_time_min");
        p.interval_time_max = t.get<float>("interval_time_max");
        properties.push_back(p);
    }
}

// The right or the bottom edge of the level's area, in level pixels: the
// camera keeps inside it and a hero below the bottom one is dead. At 0 or
// below the area is empty, and past the physics world's edge, where bodies
// stop, no hero could ever fall below it.
int ReadFringe(lua_tinker::table& level, const char* key, int luaIndex)
{
    return static_cast<int>(
        HeldToRange(LevelSource(key, luaIndex), level.get<lua_tinker::returned_value>(key), 1, Physics::WORLD_EXTENT));
}

// 100 minus the reduction the level gives for the saved difficulty.
void ReadSettings(lua_tinker::table& level)
{
    // Resetting first keeps reductions from adding up from level to level, and leaves a difficulty
    // outside the known ones with plain settings.
    g_levelSettings.Reset();
    const int difficulty = Game::GetDifficulty();
    if (difficulty < 0 || difficulty >= Game::DIFFICULTY_COUNT)
        return;
    lua_tinker::table settings = level.get<lua_tinker::table>("settings");
    lua_tinker::table forDifficulty = settings.get<lua_tinker::table>(DIFFICULTY_NAMES[difficulty]);
    // A reduction of 30 leaves 70 percent.
    g_levelSettings.hurtBoxDamagePercent -= forDifficulty.get<int>("hurt_box_damage_reduce_percent");
}

void ReadAllLevels()
{
    // The count must be set before this runs, and the arrays must not be allocated yet, since the
    // old pointers would be overwritten. InitLevelInfo sees to both.
    const int count = Game::m_totalLevelNumber;
    Game::m_pAllLevelNames = new vuz::core::stringw[count];
    Game::m_pAllLevelMenuTitles = new vuz::core::stringw[count];
    Game::m_pAllLevelMenuAnimIDs = new int[count];
    Game::m_pAllLevelCardColours = new unsigned[count];
    // Sized for the case that every level is a main level.
    Game::m_mainLevelStartIndex = new int[count];
    Game::m_mainLevelCount = 0;
    for (int i = 0; i < count; ++i) {
        lua_tinker::table info = lua_tinker::call<lua_tinker::table>(L, LEVEL_INFO_FUNCTION, i + 1);
        // The name has to be stored before IsLevelSelectable is asked about this level below, as
        // that reads it from this array.
        Game::m_pAllLevelNames[i] = WideText(LevelText(info, "en_name", i + 1, lua_tinker::text_kind::name));
        Game::m_pAllLevelMenuTitles[i] = WideText(LevelText(info, "menu_title", i + 1, lua_tinker::text_kind::name));
        Game::m_pAllLevelMenuAnimIDs[i] = info.get<int>("menu_animID");
        Game::m_pAllLevelCardColours[i] = info.get<unsigned>("card_colour");
        // Read again at the level's entry; here a level that could never be
        // played ends the start.
        ReadFringe(info, "rightFringe", i + 1);
        ReadFringe(info, "bottomFringe", i + 1);
        // Names A, @B and C give the start indices 0 and 2: @B belongs to the main level that A
        // starts.
        if (Game::IsLevelSelectable(i))
            Game::m_mainLevelStartIndex[Game::m_mainLevelCount++] = i;
    }
}

void ReadCurrentLevel()
{
    // The caller has checked that the id lies within the table; the script counts from 1.
    const int luaIndex = Game::m_curLevelId + 1;
    lua_tinker::table t = lua_tinker::call<lua_tinker::table>(L, LEVEL_INFO_FUNCTION, luaIndex);
    // Reads one path of this entry, held to the length of a path; a missing text becomes an empty
    // string.
    const auto path = [&](const char* key) { return Text(LevelText(t, key, luaIndex, lua_tinker::text_kind::path)); };
    Game::m_curLevelPhyFile = path("phy_map");
    Game::m_curLevelTriggersFile = path("trigger");
    Game::m_curLevelLayerFile = path("actor");
    Game::m_curLevelSceneNodeFile = path("bg");
    Game::m_curLevelBackGroundFile = path("far_bg");
    Game::m_curLevelBackGroundType = t.get<int>("far_bg_type");
    Game::m_curLevelBackGroundAnim = path("far_bg_anim");
    ReadTextureNames(LevelText(t, "qel_textures", luaIndex, lua_tinker::text_kind::text),
                     Game::m_curLevelQelTexturesNames);
    ReadForeground(luaIndex, Game::m_foregroundProperties);
    Game::m_curLevelType = static_cast<LEVEL_TYPE>(t.get<int>("ltype"));

    lua_tinker::table factors = lua_tinker::call<lua_tinker::table>(L, "GetLevelDifficulty", luaIndex);
    // Without a valid table of factors the ones read before stay in place.
    if (factors.is_valid()) {
        for (int d = 0; d < Game::DIFFICULTY_COUNT; ++d)
            Game::m_curLevelDifficulty[d] = factors.get<float>(DIFFICULTY_NAMES[d]);
    }

    Game::m_curLevelBonusFile = path("bonus");
    Game::m_curLevelCameraTargetOffsetY = t.get<int>("camera_offset_y");
    Game::m_curLevelWormJumpSpeedModifierX = t.get<int>("worm_jump_modifier_x");
    Game::m_curLevelBG_Sound = path("bg_sound");
    // The sound bank is held to the length of a name, not of a path like the files around it.
    Game::m_curLevel_SoundBank = Text(LevelText(t, "sound_file", luaIndex, lua_tinker::text_kind::name));
    Game::m_curLevelRightFringe = ReadFringe(t, "rightFringe", luaIndex);
    Game::m_curLevelBottomFringe = ReadFringe(t, "bottomFringe", luaIndex);
    // The time bonus of a level without its own keeps the one before.
    if (const int threshold = t.get<int>("pass_time_threshold"))
        Game::m_curLevelPassTimeThres = threshold;
    ReadSettings(t);
}

} // namespace

int Game::InitLevelInfo()
{
    // A failing call names the level table, whoever asked for the level.
    const ScriptCalls calls(LEVEL_CONFIG_SCRIPT);
    // A state that never ran the level script (a table made by hand) reads
    // nothing; the start refuses a script without the table.
    if (!L || !IsLuaFunction(LEVEL_COUNT_FUNCTION))
        return 0;
    // An empty table would leave the menus without a level to offer.
    m_totalLevelNumber = CallForNumberIn(1, MAX_LEVEL_COUNT, LEVEL_COUNT_FUNCTION);
    // The names array doubles as the mark that the table has been read, so later calls without a
    // current level do not allocate it again. Entering a level does not fill the table's arrays,
    // so the first call has to come while m_curLevelId is negative.
    if (m_curLevelId < 0) {
        if (!m_pAllLevelNames && m_totalLevelNumber > 0)
            ReadAllLevels();
    } else if (m_curLevelId < m_totalLevelNumber) {
        // An id at or past the count reads nothing, and the values of the level before remain.
        ReadCurrentLevel();
    }
    return 0;
}

void Game::ReleaseLevelInfo()
{
    // Pointers handed out by GetLevelName, or by GetLevelMenuTitle from the table, are dead after
    // this.
    SAFE_DELETE_ARRAY(m_pAllLevelNames);
    SAFE_DELETE_ARRAY(m_pAllLevelMenuTitles);
    SAFE_DELETE_ARRAY(m_pAllLevelMenuAnimIDs);
    SAFE_DELETE_ARRAY(m_pAllLevelCardColours);
    SAFE_DELETE_ARRAY(m_mainLevelStartIndex);
    // With a count of 0, GetMainLevelStartIndex and GetMainLevelIdByLevel answer -1 without
    // touching the freed array.
    m_mainLevelCount = 0;
}

int Game::EnterNextLevel()
{
    // The id must move first, because InitLevelInfo decides by m_curLevelId what to read.
    m_curLevelId = m_nextLevelId;
    m_nextLevelId = -1;
    return InitLevelInfo();
}

void Game::ExitCurLevel()
{
    // Only the id and the type are reset. File names, fringes and settings keep the left level's
    // values until another level is read.
    m_curLevelId = -1;
    m_curLevelType = LEVEL_TYPE_NONE;
}

int Game::IsLevelSelectable(int index)
{
    // The index is not checked here, and the names must have been read. A level with an empty name
    // counts as selectable.
    const vuz::core::stringw& name = m_pAllLevelNames[index];
    return name.size() == 0 || name[0] != SUB_LEVEL_MARK;
}

int Game::GetNextSelectableLevelId(int from)
{
    // The level given is itself a candidate, so a caller looking for the following one passes its
    // index plus 1. When none is left the result is the level count, which is no valid index and
    // must be tested for.
    for (int index = from < 0 ? 0 : from; index < m_totalLevelNumber; ++index) {
        if (IsLevelSelectable(index))
            return index;
    }
    return m_totalLevelNumber;
}

// The index is not checked. The pointer leads into the table and lasts until ReleaseLevelInfo.
const wchar_t* Game::GetLevelName(int index) { return WithoutSubLevelMark(m_pAllLevelNames[index]); }

int Game::GetLevelIdxByName(const wchar_t* name)
{
    if (!name || !m_pAllLevelNames)
        return -1;
    for (int index = 0; index < m_totalLevelNumber; ++index) {
        // Names are compared without the sub level mark, so the name to find must not carry it. Of
        // equal names the first level wins.
        if (std::wcscmp(GetLevelName(index), name) == 0)
            return index;
    }
    return -1;
}

const wchar_t* Game::GetLevelMenuTitle(int index)
{
    // The added 1 skips string 119: level 1 takes 118, level 2 takes 120 and level 27 takes 145.
    // Later levels use the title from the script.
    if (index >= 0 && index < MENU_TITLE_STRING_COUNT)
        return LangMgr::GetString(LangMgr::TEXT_MENU, FIRST_MENU_TITLE_STRING + index + (index > 1 ? 1 : 0));
    return WithoutSubLevelMark(m_pAllLevelMenuTitles[index]);
}

unsigned Game::GetLevelCardColour(int index)
{
    // 0 stands for a table not read or an index outside it.
    if (!m_pAllLevelCardColours || index < 0 || index >= m_totalLevelNumber)
        return 0;
    return m_pAllLevelCardColours[index];
}

int Game::GetMainLevelStartIndex(int mainLevel)
{
    // Bounded by the number of main levels, as the array is longer than its filled part.
    if (mainLevel < 0 || mainLevel >= m_mainLevelCount)
        return -1;
    return m_mainLevelStartIndex[mainLevel];
}

int Game::GetMainLevelIdByLevel(int index)
{
    if (index < 0 || index >= m_totalLevelNumber)
        return -1;
    // Level 0 counts as part of the race lost last.
    const int level = index == 0 ? m_preLevelId : index;
    // Counts the main levels that start at or before the level; the last of them contains it. With
    // starts 0, 2 and 5, level 3 counts two and gives main level 1. If none starts that early the
    // result is -1.
    int started = 0;
    while (started < m_mainLevelCount && m_mainLevelStartIndex[started] <= level)
        ++started;
    return started - 1;
}

int Game::AdjustAnimByLanguage(int anim) { return LangMgr::AdjustAnimByLanguage(anim); }

void Game::SetStartPosition(const vuz::core::position2df& position)
{
    // The flag set with it tells a chosen position of 0, 0 from none chosen.
    m_startPosition = position;
    m_isStartPosition = true;
}

void Game::SetStartPosition(float x, float y) { SetStartPosition(vuz::core::position2df(x, y)); }

bool Game::GetStartPosition(vuz::core::position2df& out)
{
    // The position is written even when the result is false, so callers go by the result and not
    // by the value.
    out = m_startPosition;
    return m_isStartPosition;
}

void Game::ReleaseAllResource()
{
    // Each manager is tested for null, so this also works when some of them do not exist.
    if (CAttachActorManager* pool = CAttachActorManager::Instance())
        pool->Reset();
    if (CAttachActorExManager* pool = CAttachActorExManager::Instance())
        pool->Reset();
    CEyeWindow::ResetFlyEyePool();
    if (CSoundManager* sound = CSoundManager::Instance()) {
        sound->ReleaseSound(-1);
        sound->Reset();
    }
    if (FontManager* fonts = FontManager::Instance())
        fonts->Destory();
    if (ASpriteManager* sprites = ASpriteManager::Instance())
        sprites->RemoveAllASprites();
    // The root is used without a null test and must still exist when this is called; its driver
    // and graphics may be missing.
    Root* root = Root::GetSingleton();
    if (root->m_driver)
        root->m_driver->removeAllTextures();
    if (Graphics* graphics = root->m_graphics) {
        if (BCTextSceneNode* textLayer = graphics->BatchLayer())
            textLayer->ClearMeshBuffers();
        graphics->Forget2DRender();
    }
}
