// The main menu as a game state: its black first frame, the menu music, the
// layout it reads from the shipped tuning script, a failed sprite, and a new
// game started from it.

#include "MainMenuFixture.h"

#include "common/draw2d/AnimObject2D.h"
#include "states/menu/MenuLayout.h"

#include <algorithm>
#include <filesystem>

namespace {

using test::MainMenuTest;
using test::PaintedQuad;

// Finds the whole name by content, as std::string compares itself with the C string. The name must
// not be null, so the music test checks c.before first.
bool IsPlaying(const std::vector<std::string>& playing, const char* name)
{
    return std::find(playing.begin(), playing.end(), name) != playing.end();
}

TEST_F(MainMenuTest, TheFirstFrameIsBlackThenThePageShowsOverTheBackground)
{
    // Entered directly and not through enterMenu, which would run the first update: the black
    // frame is what a menu draws before it has been updated at all.
    states().ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
    ASSERT_EQ(pageName(), "MSMainMenu");
    const std::vector<PaintedQuad> first = drawFrame();
    ASSERT_EQ(first.size(), 1u);
    // Full alpha and no colour. The three colour bytes are all zero, so the check does not depend
    // on their order.
    EXPECT_EQ(first[0].v[0].Color.color, 0xFF000000u);
    EXPECT_EQ(first[0].left(), 0.0f);
    EXPECT_EQ(first[0].top(), 0.0f);
    EXPECT_EQ(first[0].right(), static_cast<float>(SCREEN_WIDTH));
    EXPECT_EQ(first[0].bottom(), static_cast<float>(SCREEN_HEIGHT));

    // A single update takes the loading step to 2, and only after it does the drawing hold the
    // page. Another frame here would hide a slower start.
    frame();
    EXPECT_EQ(GSMainMenu::m_nLoadingStep, 2);
    const std::vector<PaintedQuad> later = drawFrame();
    const std::vector<PaintedQuad> background = withTexture(later, "data/2d/splash.png");
    ASSERT_FALSE(background.empty());
    EXPECT_EQ(background.front().left(), 0.0f) << "the background is painted first, from the corner";
    EXPECT_EQ(background.front().top(), 0.0f);
    EXPECT_FALSE(withTexture(later, "data/2d/main_menu.png").empty()) << "the figures";
    EXPECT_FALSE(withTexture(later, MENU_SHEET).empty()) << "the buttons and the row bars";
}

TEST_F(MainMenuTest, TheMenuMusicStartsOnlyWhenNoneIsPlaying)
{
    // With silence before it the menu starts its own music. With m_other playing, that music must
    // go on and m_menu must stay out.
    const struct
    {
        const char* name;
        const char* before; // music playing before the menu, or none
        bool menuMusic;
    } cases[] = {{"silence", nullptr, true}, {"other music", "MUSIC/m_other", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSoundManager* sound = CSoundManager::GetSingleton();
        // The first case leaves m_menu playing. Unless it is stopped here, the second case would
        // find it in the list and fail.
        sound->StopSound(0, -1);
        if (c.before)
            sound->PlaySoundAsBG(c.before, -1);
        enterMenu();
        frames(3);
        const std::vector<std::string> playing = Sounds->playing();
        EXPECT_EQ(IsPlaying(playing, "MUSIC/m_menu"), c.menuMusic);
        if (c.before) {
            EXPECT_TRUE(IsPlaying(playing, c.before));
        }
        // Deleting the manager takes its menu along, so the next case's enterMenu builds both anew
        // and makes the choice of music again. TearDown's own delete then finds either a new
        // manager or none.
        SAFE_DELETE(GSManager::Instance());
    }
}

TEST_F(MainMenuTest, TheFiguresGoOnToTheirIdleLoopsOnceTheirIntrosEnd)
{
    enterMenu();
    GSMainMenu* menu = g_gsMainMenu;
    // Animations 0 and 1 are the intros. Each figure goes on by two, the bottom left from 0 to 2
    // and the top left from 1 to 3.
    EXPECT_EQ(menu->m_pBottomLeftFigure->m_curAnim, 0);
    EXPECT_EQ(menu->m_pTopLeftFigure->m_curAnim, 1);
    // The count has to outlast the longer intro. If a sprite's intro is lengthened beyond 100
    // frames, this number must grow with it.
    frames(100);
    EXPECT_EQ(menu->m_pBottomLeftFigure->m_curAnim, 2);
    EXPECT_EQ(menu->m_pTopLeftFigure->m_curAnim, 3);
    EXPECT_FALSE(menu->m_pBottomLeftFigure->HasEnded()) << "the idle loop repeats";
}

// Every key of the layout, read from the shipped script into its variable.
TEST_F(MainMenuTest, RefreshLuaReadsEveryLayoutKeyOfTheShippedScript)
{
    // Pairs each script key with the address of the int it fills, so one loop can spoil, compare
    // and report them all. A key added to the layout is checked only once it has a row here.
    // SCALE_BETWEEN_CHARS is handled apart because it is compared as a float.
    const struct
    {
        const char* key;
        int* variable;
    } keys[] = {
        {"SELECT_LEVEL_ITEM_X_CAP", &SELECT_LEVEL_ITEM_X_CAP},
        {"SELECT_LEVEL_ITEM_Z_CAP", &SELECT_LEVEL_ITEM_Z_CAP},
        {"MM_MAINMENU_TITLE_X", &MM_MAINMENU_TITLE_X},
        {"MM_MAINMENU_TITLE_Y", &MM_MAINMENU_TITLE_Y},
        {"MM_MAINMENU_ITEM_VGAP", &MM_MAINMENU_ITEM_VGAP},
        {"MM_MAINMENU_ITEM_X", &MM_MAINMENU_ITEM_X},
        {"MM_MAINMENU_ITEM_Y", &MM_MAINMENU_ITEM_Y},
        {"MM_MAINMENU_MAX_VISIBLE", &MM_MAINMENU_MAX_VISIBLE},
        {"MM_LEVELSELECT_TITLE_X", &MM_LEVELSELECT_TITLE_X},
        {"MM_LEVELSELECT_TITLE_Y", &MM_LEVELSELECT_TITLE_Y},
        {"MM_LEVELSELECT_ITEM_X", &MM_LEVELSELECT_ITEM_X},
        {"MM_LEVELSELECT_ITEM_Y", &MM_LEVELSELECT_ITEM_Y},
        {"MM_LEVELSELECT_MAX_VISIBLE", &MM_LEVELSELECT_MAX_VISIBLE},
        {"MM_OPTION_TITLE_X", &MM_OPTION_TITLE_X},
        {"MM_OPTION_TITLE_Y", &MM_OPTION_TITLE_Y},
        {"MM_OPTION_ITEM_VGAP", &MM_OPTION_ITEM_VGAP},
        {"MM_OPTION_ITEM_X", &MM_OPTION_ITEM_X},
        {"MM_OPTION_ITEM_Y", &MM_OPTION_ITEM_Y},
        {"MM_OPTION_MAX_VISIBLE", &MM_OPTION_MAX_VISIBLE},
        {"MM_DIFFICULTY_TITLE_X", &MM_DIFFICULTY_TITLE_X},
        {"MM_DIFFICULTY_TITLE_Y", &MM_DIFFICULTY_TITLE_Y},
        {"MM_DIFFICULTY_ITEM_VGAP", &MM_DIFFICULTY_ITEM_VGAP},
        {"MM_DIFFICULTY_ITEM_X", &MM_DIFFICULTY_ITEM_X},
        {"MM_DIFFICULTY_ITEM_Y", &MM_DIFFICULTY_ITEM_Y},
        {"MM_DIFFICULTY_MAX_VISIBLE", &MM_DIFFICULTY_MAX_VISIBLE},
        {"MM_NEWOPTION_TITLE_X", &MM_NEWOPTION_TITLE_X},
        {"MM_NEWOPTION_TITLE_Y", &MM_NEWOPTION_TITLE_Y},
        {"MM_NEWOPTION_ITEM_VGAP", &MM_NEWOPTION_ITEM_VGAP},
        {"MM_NEWOPTION_ITEM_X", &MM_NEWOPTION_ITEM_X},
        {"MM_NEWOPTION_ITEM_Y", &MM_NEWOPTION_ITEM_Y},
        {"MM_NEWOPTION_MAX_VISIBLE", &MM_NEWOPTION_MAX_VISIBLE},
        {"MM_MULTIPLAYER_TITLE_X", &MM_MULTIPLAYER_TITLE_X},
        {"MM_MULTIPLAYER_TITLE_Y", &MM_MULTIPLAYER_TITLE_Y},
        {"MM_ONLINE_TITLE_X", &MM_ONLINE_TITLE_X},
        {"MM_ONLINE_TITLE_Y", &MM_ONLINE_TITLE_Y},
        {"IGM_MAIN_TITLE_X", &IGM_MAIN_TITLE_X},
        {"IGM_MAIN_TITLE_Y", &IGM_MAIN_TITLE_Y},
        {"IGM_MAIN_ITEM_X", &IGM_MAIN_ITEM_X},
        {"IGM_MAIN_ITEM_Y", &IGM_MAIN_ITEM_Y},
        {"IGM_MAIN_ITEM_VGAP", &IGM_MAIN_ITEM_VGAP},
        {"IGM_MAIN_MAX_VISIBLE", &IGM_MAIN_MAX_VISIBLE},
    };
    // A value no layout uses. A variable still holding it after a refresh was not written, while
    // one that lost it was.
    const int UNREAD = -12345;
    for (const auto& k : keys)
        *k.variable = UNREAD;
    SCALE_BETWEEN_CHARS = -1.0f;

    // SetUp has already forced a reading and cleared the flag, so this call must leave every
    // variable at UNREAD.
    GSMainMenu::RefreshLua();
    for (const auto& k : keys)
        EXPECT_EQ(*k.variable, UNREAD) << k.key << ": read again without the debug flag";

    g_bForceRefreshLua = true;
    GSMainMenu::RefreshLua();
    // The flag is a global, so it is cleared at once to keep later refreshes from reading the
    // script again.
    g_bForceRefreshLua = false;
    // The global is a function: the call takes no arguments and leaves its one result, the layout
    // table, on top of the Lua stack at -1.
    lua_getglobal(L, "user_interface");
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    for (const auto& k : keys) {
        lua_getfield(L, -1, k.key);
        // Needed beside the comparison, since lua_tointeger gives 0 for a missing key and a
        // variable of 0 would then seem right.
        EXPECT_TRUE(lua_isnumber(L, -1)) << k.key << " is in the script";
        EXPECT_EQ(*k.variable, static_cast<int>(lua_tointeger(L, -1))) << k.key;
        // Takes the value off so that the table is at -1 again for the next lua_getfield. Without
        // it the second key would be looked up in a number.
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    EXPECT_GT(SCALE_BETWEEN_CHARS, 0.0f);

    // The windows of the pages, in rows.
    EXPECT_EQ(MM_MAINMENU_MAX_VISIBLE, 3);
    // Plain numbers, because the loop above only compares the variables with the script and would
    // pass whatever the script said.
    EXPECT_EQ(MM_OPTION_MAX_VISIBLE, 5);
    EXPECT_EQ(MM_DIFFICULTY_MAX_VISIBLE, 4);
    EXPECT_EQ(IGM_MAIN_MAX_VISIBLE, 4);
    EXPECT_EQ(MM_NEWOPTION_MAX_VISIBLE, 5);
}

// A sprite that cannot be loaded is the resource error: the page neither
// updates nor draws, and nothing is left behind when the menu goes.
TEST_F(MainMenuTest, AMissingSpriteIsTheResourceError)
{
    // The order of these two matters: elsewhere is destroyed first, while the folder it changed to
    // still exists.
    test::TempDir empty;
    test::CurrentDirectory elsewhere;
    // The sprites are named by relative paths such as data/2d/splash.png, so the folder must
    // change before enterMenu loads them.
    ASSERT_TRUE(elsewhere.change(empty.root()));
    enterMenu();
    EXPECT_TRUE(IsResourceError());
    // An assertion and not an expectation, as onRow below reads the items through page() and would
    // crash on null.
    ASSERT_EQ(pageName(), "MSMainMenu");
    EXPECT_TRUE(drawFrame().empty());
    tap(onRow(1));
    // As many frames as chooseRow allows for a row's slide, so a page opened by the tap would have
    // shown by now.
    frames(15);
    EXPECT_EQ(pageName(), "MSMainMenu");
    EXPECT_EQ(g_gsMainMenu->GetMenuStateCount(), 1u);
    states().ChangeGameState(GSManager::GS_SPLASH, nullptr, true);
    EXPECT_EQ(g_gsMainMenu, nullptr);
}

// Every page popped: the menu runs and draws its frames without one.
TEST_F(MainMenuTest, AMenuWithoutPagesSkipsItsUpdate)
{
    enterMenu();
    // From here page() is null, so onRow and chooseRow must not be used in this test.
    g_gsMainMenu->ClearAllState();
    ASSERT_EQ(page(), nullptr);
    frames(3);
    EXPECT_EQ(stateId(), GSManager::GS_MAIN_MENU);
}

// ---- a new game

TEST_F(MainMenuTest, ANewGameStartsTheFirstLevelWithOneContinue)
{
    enterMenu();
    // Both start away from 1, so the values read at the end can only come from new_game.
    Game::m_continueTimes = 3;
    Game::m_playerCount = 2;
    new_game();
    EXPECT_EQ(stateId(), GSManager::GS_LEVEL);
    EXPECT_EQ(g_gsMainMenu, nullptr);
    EXPECT_EQ(Game::m_curLevelId, Game::GetLevelIdxByName(L"newScrapvale"));
    EXPECT_EQ(Game::m_continueTimes, 1);
    EXPECT_EQ(Game::m_playerCount, 1);
}

// Without its first level the game cannot start: the menu shows afresh
// instead of a level -1, and the saved progress stays.
TEST_F(MainMenuTest, ANewGameWithoutItsFirstLevelReturnsToTheMenu)
{
    // Replaces the table SetUp made, so that looking up "newScrapvale" finds nothing.
    useTable({L"second", L"third"});
    withSavedGame(true);
    enterMenu();
    // Kept for the failure message only. The menu it points to is replaced by new_game, so it must
    // not be dereferenced afterwards.
    const GSMainMenu* before = g_gsMainMenu;
    Game::m_continueTimes = 3;
    new_game();
    EXPECT_EQ(stateId(), GSManager::GS_MAIN_MENU);
    ASSERT_NE(g_gsMainMenu, nullptr);
    // The first update in enterMenu had moved the step to 2, so 0 means a menu not yet updated.
    // Comparing addresses would not do, as a new menu may get the old one's memory.
    EXPECT_EQ(GSMainMenu::m_nLoadingStep, 0) << "a fresh menu: " << static_cast<const void*>(before);
    EXPECT_EQ(pageName(), "MSMainMenu");
    // A started game sets this to 1; the 3 shows that the failed start left it alone.
    EXPECT_EQ(Game::m_continueTimes, 3);
    EXPECT_TRUE(Game::HasSaveGameData());
}

} // namespace
