/*
 * Runs a five-level Lua table through the game's own level loading and checks what ends up in the
 * static members of Game. The fixture fills the global Lua state and reads the table once; a test
 * then enters levels by index and compares the current-level values, or asks for names, titles and
 * main-level numbers. Since these values are static and some deliberately outlive a level, the
 * fixture resets them after each test. The last tests turn to the release between game states,
 * which empties the driver's textures and rebuilds the attached-actor pools.
 */
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorExManager.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/lab/eyewindow/CEyeWindow.h"
#include "common/runtime/LuaScript.h"
#include "common/text/LangMgr.h"
#include "lua/LuaTinker.h"
#include "states/Game.h"
#include "video/CNullDriver.h"
#include "video/IVideoDriver.h"

#include "contentgen/StringTable.h"

#include "engine/video/TestTexture.h"
#include "game/GameFileSystemFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Four levels: two main levels, each followed by one of its sub-levels,
// and a last main level. The level-entry keys differ per level so that a
// value kept from an earlier level shows.
const char* const kLevelTable = R"(
LEVELS = {
    { en_name = "a", menu_title = "A title", menu_animID = 3, ltype = 1,
      phy_map = "data/level/a/physics.bin", trigger = "data/level/a/triggers.xml",
      actor = "data/level/a/actors.bin", bg = "data/level/a/background.bin",
      far_bg = "data/2d/far.bsprite", far_bg_type = 2, far_bg_anim = "data/2d/sky.bsprite",
      qel_textures = "a,b;;c", bonus = "data/level/a/bonus.xml", camera_offset_y = -40,
      worm_jump_modifier_x = 7, bg_sound = "m_junkyard", sound_file = "newScrapvale",
      rightFringe = 4000, bottomFringe = 1000, pass_time_threshold = 90000,
      settings = { normal = { hurt_box_damage_reduce_percent = 30 } },
      difficulty = { easy = 0.5, normal = 1.0, hard = 1.5, original = 2.0 },
      foreground = {
          { ground_type = 1, anim = "data/2d/fg.bsprite", animID = 2, initAnimNum = -1, layer = 3,
            vx_near = 1.5, vy = -2, pos_min = 10, pos_max = 20, pos_v_0 = 0.25,
            interval_time_min = 100, interval_time_max = 200 },
          { layer = 1 },
      } },
    { en_name = "@b", menu_title = "@B title", menu_animID = 4, ltype = 3, rightFringe = 1280, bottomFringe = 720 },
    { en_name = "c", menu_title = "C title", qel_textures = "", pass_time_threshold = 0,
      rightFringe = 1280, bottomFringe = 720,
      settings = { easy = { hurt_box_damage_reduce_percent = 50 } } },
    { en_name = "@d", qel_textures = ";x;", ltype = 2, rightFringe = 1280, bottomFringe = 720,
      difficulty = { easy = 3, normal = 4, hard = 5, original = 6 }, pass_time_threshold = 1234 },
    { en_name = "e", rightFringe = 1280, bottomFringe = 720 },
}

function GetLevelNumber() return #LEVELS end
function GetLevelInfo(i) return LEVELS[i] end
function GetLevelDifficulty(i) return LEVELS[i].difficulty end
function GetForegroundAnimNum(i)
    if LEVELS[i].foreground then return #LEVELS[i].foreground end
    return 0
end
function GetForegroundProperty(i, k) return LEVELS[i].foreground[k] end
)";

// The game's Lua state with the test's level table, read as at start-up;
// files through a device.
class LevelTable : public test::GameFileSystemFixture
{
protected:
    // The order matters: the script has to define LEVELS and the Get functions before
    // InitLevelInfo runs, because that call reads the table through the Lua state.
    void SetUp() override
    {
        GameFileSystemFixture::SetUp();
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_tinker::dostring(L, kLevelTable);
        Game::InitLevelInfo();
    }

    // Puts static state back so that one test cannot decide the outcome of the next. Leaving the
    // level alone is not enough: file names, the pass time and the difficulty factors survive
    // ExitCurLevel.
    void TearDown() override
    {
        Game::ReleaseLevelInfo();
        Game::ExitCurLevel();
        Game::m_nextLevelId = -1;
        Game::m_preLevelId = 1;
        Game::m_totalLevelNumber = 0;
        // A level that gives no threshold or difficulty keeps the earlier ones, so both must be
        // zeroed here; one test expects 0 for each before any level has supplied a value.
        Game::m_curLevelPassTimeThres = 0;
        Game::m_saveData[0].m_difficulty = 0;
        for (float& factor : Game::m_curLevelDifficulty)
            factor = 0.0f;
        Game::m_curLevelQelTexturesNames.clear();
        Game::m_foregroundProperties.clear();
        g_levelSettings.Reset();
        Game::CleanStartPosition();
        // L is a global, so it is cleared after closing to leave no pointer to a freed state.
        lua_close(L);
        L = nullptr;
        // Done for every test, though only the menu title test loads these strings.
        LangMgr::UnloadStringRes(LangMgr::TEXT_MENU);
        GameFileSystemFixture::TearDown();
    }

    // Goes the way the game does: the wanted index is left in m_nextLevelId, and EnterNextLevel
    // takes it and sets it back to -1. Tests call this several times without leaving the previous
    // level, so values carried over from one level to the next can be seen.
    static void enter(int index)
    {
        Game::m_nextLevelId = index;
        Game::EnterNextLevel();
    }

    // Copies the engine's strings into standard ones, so that a whole list, including its length
    // and order, is compared in one expectation.
    static std::vector<std::string> textureNames()
    {
        std::vector<std::string> names;
        for (vuz::u32 i = 0; i < Game::m_curLevelQelTexturesNames.size(); ++i)
            names.push_back(Game::m_curLevelQelTexturesNames[i].c_str());
        return names;
    }
};

// Main levels sit at indices 0, 2 and 4, so index 3 ("@d") belongs to main level 1, which starts
// at index 2. Index 0 is missing from the table of cases because its answer also depends on
// m_preLevelId, which has its own test.
TEST_F(LevelTable, SubLevelsBelongToTheMainLevelBeforeThem)
{
    ASSERT_EQ(Game::m_totalLevelNumber, 5);
    EXPECT_EQ(Game::m_mainLevelCount, 3);
    EXPECT_STREQ(Game::GetLevelName(1), L"b");
    EXPECT_EQ(Game::m_pAllLevelNames[1], vuz::core::stringw(L"@b")) << "stored as the table gives it";
    EXPECT_EQ(Game::GetLevelMenuAnimID(1), 4);

    // The search for the next selectable level includes the index given: 2 yields 2 itself, while
    // 3 is a sub-level and moves on to 4.
    const struct
    {
        int index;
        bool selectable;
        int mainLevel;
        int nextSelectable;
    } levels[] = {
        {1, false, 0, 2}, {2, true, 1, 2}, {3, false, 1, 4}, {4, true, 2, 4},
    };
    for (const auto& level : levels) {
        EXPECT_EQ(Game::IsLevelSelectable(level.index) != 0, level.selectable) << level.index;
        EXPECT_EQ(Game::GetMainLevelIdByLevel(level.index), level.mainLevel) << level.index;
        EXPECT_EQ(Game::GetNextSelectableLevelId(level.index), level.nextSelectable) << level.index;
    }
    EXPECT_EQ(Game::GetNextSelectableLevelId(5), 5) << "none left: the level count";
    for (int outside : {-1, 5, 40})
        EXPECT_EQ(Game::GetMainLevelIdByLevel(outside), -1) << outside;

    // Each pair is a main level number and the table index where it starts. There are three main
    // levels, so 3 is already out of range and gives -1, as a negative number does.
    const int starts[][2] = {{0, 0}, {1, 2}, {2, 4}, {3, -1}, {-1, -1}};
    for (const auto& start : starts)
        EXPECT_EQ(Game::GetMainLevelStartIndex(start[0]), start[1]) << start[0];
}

// For index 0 the answer is taken from m_preLevelId instead: with 3 there, the result is main
// level 1, the owner of "@d". A value of 0 gives main level 0, and a negative one gives -1.
TEST_F(LevelTable, LevelZeroBelongsToTheMainLevelOfTheRaceLostLast)
{
    const int cases[][2] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {0, 0}, {-3, -1}};
    for (const auto& c : cases) {
        Game::m_preLevelId = c[0];
        EXPECT_EQ(Game::GetMainLevelIdByLevel(0), c[1]) << "m_preLevelId " << c[0];
    }
}

// The comparison uses the name with its mark removed, so "b" finds index 1 and "@b" finds nothing.
// It is case-sensitive, and both an empty name and a null pointer give -1.
TEST_F(LevelTable, NamesAreFoundWithoutTheSubLevelMark)
{
    const struct
    {
        const wchar_t* name;
        int index;
    } cases[] = {{L"a", 0}, {L"b", 1}, {L"@b", -1}, {L"e", 4}, {L"A", -1}, {L"", -1}, {nullptr, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Game::GetLevelIdxByName(c.name), c.index) << (c.name ? c.name : L"(null)");
}

// A second InitLevelInfo leaves a loaded table as it is, even if the script's data has changed. To
// read it again, ReleaseLevelInfo has to come first, as the menu title test does.
TEST_F(LevelTable, TheTableIsReadOnceAtStartUp)
{
    lua_tinker::dostring(L, "LEVELS[1].en_name = 'changed'");
    Game::InitLevelInfo();
    EXPECT_STREQ(Game::GetLevelName(0), L"a");
}

TEST_F(LevelTable, EnteringALevelTakesItsValues)
{
    // Difficulty 1 selects the "normal" entries. It is set before entering because the hurt box
    // percent is worked out on entry.
    Game::m_saveData[0].m_difficulty = 1;
    enter(0);
    EXPECT_EQ(Game::GetCurLevelId(), 0);
    EXPECT_EQ(Game::m_nextLevelId, -1);
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
    EXPECT_STREQ(Game::m_curLevelPhyFile.c_str(), "data/level/a/physics.bin");
    EXPECT_STREQ(Game::m_curLevelTriggersFile.c_str(), "data/level/a/triggers.xml");
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/a/actors.bin");
    EXPECT_STREQ(Game::m_curLevelSceneNodeFile.c_str(), "data/level/a/background.bin");
    EXPECT_STREQ(Game::m_curLevelBackGroundFile.c_str(), "data/2d/far.bsprite");
    EXPECT_EQ(Game::m_curLevelBackGroundType, 2);
    EXPECT_STREQ(Game::m_curLevelBackGroundAnim.c_str(), "data/2d/sky.bsprite");
    EXPECT_STREQ(Game::m_curLevelBonusFile.c_str(), "data/level/a/bonus.xml");
    EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_junkyard");
    EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), "newScrapvale");
    EXPECT_EQ(Game::m_curLevelCameraTargetOffsetY, -40);
    EXPECT_EQ(Game::m_curLevelWormJumpSpeedModifierX, 7);
    EXPECT_EQ(Game::m_curLevelRightFringe, 4000);
    EXPECT_EQ(Game::m_curLevelBottomFringe, 1000);
    EXPECT_EQ(Game::m_curLevelPassTimeThres, 90000);
    // The factors are stored in the order easy, normal, hard, original, so difficulty 1 reads 1.0
    // and slot 3 holds 2.0. Exact comparison is fine here, as these fractions have exact binary
    // forms.
    EXPECT_EQ(Game::GetCurLevelDifficulty(), 1.0f);
    EXPECT_EQ(Game::m_curLevelDifficulty[3], 2.0f);
    // The table gives a reduction, the game keeps what remains: 100 - 30 = 70.
    EXPECT_EQ(Game::m_curLevelSettings->hurtBoxDamagePercent, 70);

    // Stops the test if the count is wrong, since the lines below index both entries.
    ASSERT_EQ(Game::m_foregroundProperties.size(), 2u);
    const Game::FOREGROUND_PROPERTY& first = Game::m_foregroundProperties[0];
    EXPECT_EQ(first.ground_type, 1);
    EXPECT_STREQ(first.anim.c_str(), "data/2d/fg.bsprite");
    EXPECT_EQ(first.animID, 2);
    EXPECT_EQ(first.initAnimNum, -1);
    EXPECT_EQ(first.layer, 3);
    EXPECT_EQ(first.vx_near, 1.5f);
    EXPECT_EQ(first.vy, -2.0f);
    EXPECT_EQ(first.pos_min, 10.0f);
    EXPECT_EQ(first.pos_max, 20.0f);
    EXPECT_EQ(first.pos_v_0, 0.25f);
    EXPECT_EQ(first.interval_time_min, 100.0f);
    EXPECT_EQ(first.interval_time_max, 200.0f);
    EXPECT_STREQ(Game::m_foregroundProperties[1].anim.c_str(), "") << "a missing anim is empty";

    // Leaving resets only the id and type among the values checked here; the file names stay
    // readable afterwards.
    Game::ExitCurLevel();
    EXPECT_EQ(Game::GetCurLevelId(), -1);
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NONE);
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/a/actors.bin") << "kept until the next level";
}

// Commas and semicolons are equal separators and empty pieces are dropped, so "a,b;;c" gives three
// names. A missing or empty list becomes the single name "*". The levels are entered one after
// another, so this also shows that each entry replaces the list rather than adding to it.
TEST_F(LevelTable, TextureListsSplitAtCommasAndSemicolons)
{
    const struct
    {
        int level;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"a", "b", "c"}}, // "a,b;;c"
        {1, {"*"}},           // missing
        {2, {"*"}},           // empty
        {3, {"x"}},           // ";x;"
    };
    for (const auto& c : cases) {
        enter(c.level);
        EXPECT_EQ(textureNames(), c.names) << "level " << c.level;
    }
}

// The steps form one sequence, and each expected value depends on the levels entered before it.
// Level 2 gives no difficulty and a threshold of 0, so after level 3 it still shows 1234 and 3.0.
TEST_F(LevelTable, ALevelWithoutItsOwnValueKeepsTheOneBefore)
{
    EXPECT_EQ(Game::m_curLevelPassTimeThres, 0) << "at start-up";
    const struct
    {
        int level;
        int passTime;
        float easyFactor;
    } steps[] = {
        {1, 0, 0.0f},        // neither given
        {0, 90000, 0.5f},    // both given
        {1, 90000, 0.5f},    // neither given: both kept
        {3, 1234, 3.0f},     // both given
        {2, 1234, 3.0f},     // a threshold of 0 is none
    };
    for (const auto& step : steps) {
        enter(step.level);
        EXPECT_EQ(Game::m_curLevelPassTimeThres, step.passTime) << "level " << step.level;
        EXPECT_EQ(Game::m_curLevelDifficulty[0], step.easyFactor) << "level " << step.level;
        // Foreground layers are not carried over: only level 0 defines some, and entering another
        // level after it must empty the list.
        EXPECT_TRUE(Game::m_foregroundProperties.empty() || step.level == 0) << "level " << step.level;
    }
}

// Unlike the pass time, this percent is set anew on each entry. Level 2 defines only "easy", with
// a reduction of 50, so difficulty 0 gives 50 and difficulty 1 falls back to 100. A difficulty
// with no entry, such as 7, also gives 100.
TEST_F(LevelTable, TheHurtBoxPercentIsTheSavedDifficultysOrAHundred)
{
    const struct
    {
        int level;
        int difficulty;
        int percent;
    } cases[] = {
        {0, 1, 70}, {0, 0, 100}, {0, 3, 100}, {2, 0, 50}, {2, 1, 100}, {1, 1, 100}, {0, 7, 100},
    };
    for (const auto& c : cases) {
        // No case expects -5, so an entry that failed to write the percent would show.
        g_levelSettings.hurtBoxDamagePercent = -5;
        Game::m_saveData[0].m_difficulty = c.difficulty;
        enter(c.level);
        EXPECT_EQ(g_levelSettings.hurtBoxDamagePercent, c.percent) << c.level << " " << c.difficulty;
    }
}

// Whether a position is set is tracked apart from the coordinates: GetStartPosition returns false
// before the first set and again after cleaning, and reading a position does not use it up.
TEST_F(LevelTable, TheStartPositionIsKeptUntilCleaned)
{
    vuz::core::position2df out(1.0f, 1.0f);
    EXPECT_FALSE(Game::GetStartPosition(out));
    Game::SetStartPosition(300.0f, 580.0f);
    EXPECT_TRUE(Game::GetStartPosition(out));
    EXPECT_EQ(out, vuz::core::position2df(300.0f, 580.0f));
    Game::CleanStartPosition();
    EXPECT_FALSE(Game::GetStartPosition(out));
    EXPECT_EQ(out, vuz::core::position2df(300.0f, 580.0f)) << "the position itself stays";
}

TEST_F(LevelTable, TheFirstLevelsTakeTheirMenuTitlesFromTheMenuStrings)
{
    contentgen::StringTable table;
    table.entries.resize(LangMgr::MENU_STRING_COUNT);
    // Each entry's text carries its own index, so a title reveals which menu string was looked up.
    // All texts of an entry are the same, which keeps the expected titles independent of the
    // current language.
    for (std::size_t i = 0; i < table.entries.size(); ++i)
        table.entries[i].texts.fill("s" + std::to_string(i));
    const std::vector<std::uint8_t> bytes = contentgen::encodeStringFile(table, LangMgr::GetLangId());
    // Built from the iterator range so that zero bytes in the encoded file do not cut it short.
    const std::string file = Dir.write("menustr.bin", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(LangMgr::LoadStringRes(file.c_str(), LangMgr::TEXT_MENU, LangMgr::MENU_STRING_COUNT));

    // Thirty levels: the ones past 27 show their own titles.
    Game::ReleaseLevelInfo();
    // Lua counts from 1 and the game from 0, so LEVELS[29] is index 28 and its title "@T29" is
    // shown as "T29", without the mark.
    lua_tinker::dostring(L, "for i = 6, 30 do LEVELS[i] = { en_name = 'x' .. i, menu_title = '@T' .. i, rightFringe = 1280, bottomFringe = 720 } end");
    Game::InitLevelInfo();
    ASSERT_EQ(Game::m_totalLevelNumber, 30);

    // The string numbers are not one unbroken run: indices 0 and 1 map to 117 and 118, but index 2
    // maps to 120, skipping 119. From there the cases follow index + 118, so 27 gives 145.
    const struct
    {
        int index;
        const wchar_t* title;
    } cases[] = {{0, L"s117"}, {1, L"s118"}, {2, L"s120"}, {3, L"s121"}, {27, L"s145"}, {28, L"T29"}, {29, L"T30"}};
    for (const auto& c : cases)
        EXPECT_STREQ(Game::GetLevelMenuTitle(c.index), c.title) << c.index;
}

TEST_F(LevelTable, ReleasingBetweenStatesDropsTheTextures)
{
    vuz::video::IVideoDriver* driver = Device->getVideoDriver();
    // Game code that goes through Root then reaches the same driver whose textures are counted
    // below.
    Root::GetSingleton()->m_driver = driver;
    bool destroyed[2] = {};
    for (int i = 0; i < 2; ++i) {
        test::TestTexture* texture = new test::TestTexture(i == 0 ? "a" : "b", {4, 4}, vuz::video::ECF_A8R8G8B8,
                                                           &destroyed[i]);
        // The null driver makes no textures of its own.
        static_cast<vuz::video::CNullDriver*>(driver)->addTexture(texture);
        // Gives up the test's own reference once the driver holds one. The driver is then the last
        // owner, so removing a texture from it must also destroy the texture, which the flags
        // confirm.
        texture->drop();
    }
    ASSERT_EQ(driver->getTextureCount(), 2u);
    Game::ReleaseAllResource();
    EXPECT_EQ(driver->getTextureCount(), 0u);
    EXPECT_TRUE(destroyed[0] && destroyed[1]);
}

// With no pool in existence the release must not create one. With one, the manager object stays
// and its contents are rebuilt: 25 actors in use become 20 free ones, so pointers to earlier
// actors must not be kept across a release.
TEST_F(LevelTable, ReleasingBetweenStatesRebuildsTheAttachedActorPool)
{
    Game::ReleaseAllResource();
    EXPECT_EQ(CAttachActorManager::Instance(), nullptr) << "no pool is made to be released";

    CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    for (int i = 0; i < 25; ++i)
        pool->CreateAttachActor();
    ASSERT_EQ(pool->m_pool.size(), 25u);
    Game::ReleaseAllResource();
    ASSERT_EQ(pool->m_pool.size(), 20u);
    for (unsigned i = 0; i < pool->m_pool.size(); ++i)
        EXPECT_FALSE(pool->m_pool[i]->m_bInUse) << i;
    // Removes the singleton so that tests which begin by expecting no instance still hold,
    // whatever order they run in.
    SAFE_DELETE(CAttachActorManager::Instance());
}

// The pool is first enlarged, given a resource request and made to hand out five actors, so that
// the release has something to undo in each respect: size, requests and live actors.
TEST_F(LevelTable, ReleasingBetweenStatesRebuildsTheCallbackSpritePool)
{
    Game::ReleaseAllResource();
    EXPECT_EQ(CAttachActorExManager::Instance(), nullptr) << "no pool is made to be released";

    CAttachActorExManager* pool = CAttachActorExManager::GetSingleton();
    pool->RequestHugePool();
    pool->RequestLoadRes("data/2d/lv05/cell.bsprite");
    ASSERT_EQ(pool->CreateAttachActors(AA_PROPERTY(), 5, 0, nullptr).size(), 5u);
    Game::ReleaseAllResource();
    EXPECT_EQ(pool->GetPoolSize(), CAttachActorExManager::BASE_POOL);
    EXPECT_TRUE(pool->GetRequested().empty());
    EXPECT_TRUE(pool->GetAttachActor(nullptr).empty());
    SAFE_DELETE(CAttachActorExManager::Instance());
}

// The shared eyes are plain pointers to actors owned by the pool. Rebuilding the pool deletes
// those actors, so the release must also null the pointers, or a later GetFlyEye would return a
// dangling one.
TEST_F(LevelTable, ReleasingForgetsTheEyesTheEyeWindowsShareSoNoneIsTouchedOnceDeleted)
{
    CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    // Taken by reference so that the shared array itself is filled, not a copy of each pointer.
    for (CAttachActor*& eye : CEyeWindow::m_flyEyes)
        eye = pool->CreateAttachActor();
    Game::ReleaseAllResource();
    for (CAttachActor* eye : CEyeWindow::m_flyEyes)
        EXPECT_EQ(eye, nullptr);
    EXPECT_EQ(CEyeWindow::GetFlyEye(), nullptr);
    SAFE_DELETE(CAttachActorManager::Instance());
}

} // namespace
