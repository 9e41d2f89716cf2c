// The pause menu over a level being played: the pause key, the sounds, the
// pause page's four rows and the yes/no questions that end the level.
#include "game/states/LevelPlayFixture.h"
#include "game/states/StateCallLog.h"

#include "TempDir.h"
#include "game/common/sound/NamedSoundBank.h"

#include "common/draw2d/FadeInOut.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "states/GSIGMMenu.h"
#include "states/GSMainMenu.h"
#include "states/menu/MSDialogCleanGameData.h"
#include "states/menu/MSDialogConfirm.h"
#include "states/menu/MSDialogConfirmExitApp.h"
#include "states/menu/MSDialogConfirmRestartLevel.h"
#include "states/menu/MSDialogConfirmReturnMainMenu.h"
#include "states/menu/MSIGMMenu.h"
#include "states/tqDialogBox.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::TestHero;

// Level indices of the test's table.
const int PAUSE_SCRAPVALE = 0;
const int PAUSE_SKARNIX_BOSS = 1;
// The later rounds follow it in the table set up below, bungee_02 at 3 and bungee_03 at 4, so a
// round counted from 0 can be added to this index.
const int BUNGEE_01 = 2;

// The level names its music without the folder, while the sound bank and the checks use
// "MUSIC/m_level".
const char* const LEVEL_MUSIC = "m_level";
const char* const OTHER_MUSIC = "m_other";

bool playing(const std::vector<std::string>& sounds, const std::string& name)
{
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

// Two things stand for the level here: a logging state on the state stack, which shows what the
// pause menu does to its neighbour, and the playable Level of the base fixture, which the pages
// end or restart. Tests pause, choose a row and answer, then compare the stack, the pages and the
// level's fields.
class PauseMenu : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        addSheet("data/2d/main_menu2.png", 1024);
        Sounds.reset(new test::NamedSoundBank(
            SoundDir, {"MUSIC/m_level", "MUSIC/m_other", "SFX/BROWSE", "SFX/WORMHOP2", "SFX/MENUOK"}));
        // The level's camera, its heroes and the pages read the game's tuning.
        ASSERT_EQ(luaL_dofile(L, "data/game_config.lua"), 0) << lua_tostring(L, -1);
        Root::GetSingleton()->m_fader = &Fader;
        // The order of these names gives the level indices used by the tests, and the bungee
        // levels must stay next to each other in round order.
        useTable({L"newScrapvale", L"skarnixBoss", L"bungee_01", L"bungee_02", L"bungee_03"});
        newStates();
        // The level's own state below the pause menu only logs; the level
        // the pages act on is the game's current level.
        States->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
        startLevel(PAUSE_SCRAPVALE, LEVEL_TYPE_NORMAL);
        // These flags are globals that outlive a test, so they are cleared both here and in
        // TearDown.
        g_pausedByInterruption = false;
        g_bMoveWormFreely = false;
        isPausing = false;
    }

    void TearDown() override
    {
        // The states go first, while the fader, the sounds and the level table that an open pause
        // menu may still use exist.
        SAFE_DELETE(GSManager::Instance());
        Game::m_curLevelBG_Sound = "";
        g_pausedByInterruption = false;
        g_bMoveWormFreely = false;
        isPausing = false;
        Root::GetSingleton()->m_fader = nullptr;
        Sounds.reset();
        test::releaseLevelTable();
        LevelPlayTest::TearDown();
    }

    // The pause menu is real; every other state only logs its calls.
    void newStates() { States = new test::LoggingManager(Script, {GSManager::GS_IGM_MENU}); }

    void startLevel(int index, LEVEL_TYPE type)
    {
        playLevel(index, type);
        // The pages act on the level named here, so it must be the same index that was just given
        // to playLevel.
        Game::m_curLevelId = index;
        Game::m_curLevelBG_Sound = LEVEL_MUSIC;
        addHero(true, 3);
    }

    static CSoundManager* sound() { return CSoundManager::GetSingleton(); }

    void pause()
    {
        States->PushGameState(GSManager::GS_IGM_MENU);
        ASSERT_NE(g_gsIGMMenu, nullptr);
        ASSERT_FALSE(IsResourceError());
        // Entering the pause menu is logged too; clearing the log leaves a test only what happens
        // afterwards.
        Script.log.clear();
    }

    // g_gsIGMMenu is null once the pause menu has been left, so both helpers can be called at any
    // time; pageName then gives "none" instead of crashing.
    CMenuState* page() const { return g_gsIGMMenu ? g_gsIGMMenu->GetCurrentMenuState() : nullptr; }
    std::string pageName() const { return page() ? page()->GetClassName() : "none"; }

    // The pause page's row chosen, its slide over: its action runs in the
    // frame's state update.
    void choose(int item)
    {
        CMenuState* p = page();
        ASSERT_NE(p, nullptr);
        p->m_nSelected = item;
        // Pending with a progress of 1 is how a row stands at the end of its slide, so a single
        // update is enough to run its action and no key or touch is needed.
        p->m_bActionPending = 1;
        p->m_fActionProgress = 1.0f;
        nextFrame();
        States->Update();
    }

    // The question on top answered with its first (yes) or second (no)
    // button and the confirm key, in one frame.
    void answer(bool yes)
    {
        // The cast gives null for any other page and for no page at all, so the test stops here
        // with the name of what was on top.
        MSDialogConfirm* dialog = dynamic_cast<MSDialogConfirm*>(page());
        ASSERT_NE(dialog, nullptr) << pageName();
        ASSERT_NE(dialog->m_pDialog, nullptr);
        dialog->m_pDialog->m_selected = yes ? 0 : 1;
        // The key goes down before the frame begins so that the update sees it as newly pressed.
        // It is let go with a frame of its own, or a second answer would find it still held.
        keys().PressKey(test::RAW_JUMP);
        nextFrame();
        States->Update();
        keys().ReleaseKey(test::RAW_JUMP);
        nextFrame();
    }

    int current() const { return States->GetCurrentState() ? States->GetCurrentState()->GetStateId() : -1; }

    // Members are destroyed in reverse order, so the folder outlives the sound bank that was built
    // on it.
    test::TempDir SoundDir;
    std::unique_ptr<test::NamedSoundBank> Sounds;
    FadeInOut Fader;
    test::StateScript Script;
    // A plain pointer to the manager that GSManager::Instance() also returns. Deleting it goes
    // through that instance, and a test that does so must call newStates before using this again.
    GSManager* States = nullptr;
};

TEST_F(PauseMenu, ThePauseKeyPushesThePauseMenuWithItsPageAndPausesEverySound)
{
    sound()->PlaySoundAsBG("MUSIC/m_level", -1);
    ASSERT_TRUE(sound()->IsBGMPlaying());
    // The key goes down and up in frames of its own before the level is updated, so a finished
    // press opens the menu here, not a held key.
    keys().PressKey(test::RAW_PAUSE);
    nextFrame();
    keys().ReleaseKey(test::RAW_PAUSE);
    nextFrame();
    Level->UpdatePlay();
    EXPECT_EQ(current(), GSManager::GS_IGM_MENU);
    // The level stays on the stack below the pause menu, ready to be resumed.
    EXPECT_EQ(States->GetStackSize(), 2u);
    EXPECT_EQ(pageName(), "MSIGMMenu");
    EXPECT_FALSE(sound()->IsBGMPlaying());
    EXPECT_TRUE(isPausing);
}

TEST_F(PauseMenu, ThePausePageShowsItsTitleAndFourRowsInTheLanguage)
{
    pause();
    const CMenuState* p = page();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_nItems, 4);
    const wchar_t* menu = p->m_pTitle;
    // The pointers are compared, not the letters: the page must show the language table's own
    // strings.
    EXPECT_EQ(menu, LangMgr::GetString(LangMgr::TEXT_MENU, 99));
    const int texts[] = {101, 102, 71, 52};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p->m_pItems[i].id, i);
        EXPECT_EQ(p->m_pItems[i].text, LangMgr::GetString(LangMgr::TEXT_MENU, texts[i])) << i;
        EXPECT_EQ(p->m_pItems[i].flags, 0);
    }
    // No row is selected until the player moves to one.
    EXPECT_EQ(p->m_nSelected, -1);
}

TEST_F(PauseMenu, ResumePopsToTheLevelAndResumesTheMusic)
{
    sound()->PlaySoundAsBG("MUSIC/m_level", -1);
    pause();
    ASSERT_FALSE(sound()->IsBGMPlaying());
    choose(MSIGMMenu::ITEM_RESUME);
    EXPECT_EQ(g_gsIGMMenu, nullptr);
    EXPECT_EQ(current(), GSManager::GS_LEVEL);
    // The log holds this one entry and nothing else, so the level was resumed and neither left nor
    // entered again.
    EXPECT_EQ(Script.log, (std::vector<std::string>{"resume:6"}));
    EXPECT_TRUE(sound()->IsBGMPlaying());
    EXPECT_FALSE(isPausing);
}

// After an interruption the level's music starts again only when no music
// plays, a level exists, it is not resetting after a death, and it has music.
TEST_F(PauseMenu, ResumeAfterAnInterruptionRestartsTheLevelsMusicOnlyWhenItIsNeeded)
{
    struct Case
    {
        const char* what;
        bool interrupted;
        // A full sound name, as the bank knows it, unlike levelMusic below, which is the level's
        // bare name.
        const char* musicBefore; // null: none
        const char* levelMusic;
        bool dying;
        const char* musicAfter; // null: none
    };
    const Case cases[] = {
        {"interrupted, silent", true, nullptr, LEVEL_MUSIC, false, "MUSIC/m_level"},
        {"not interrupted, silent", false, nullptr, LEVEL_MUSIC, false, nullptr},
        {"interrupted, other music paused", true, "MUSIC/m_other", LEVEL_MUSIC, false, "MUSIC/m_other"},
        {"interrupted, resetting after a death", true, nullptr, LEVEL_MUSIC, true, nullptr},
        {"interrupted, a level without music", true, nullptr, "", false, nullptr},
    };
    for (const Case& c : cases) {
        // Silence is needed between the cases: the first leaves the level's music playing, and the
        // second expects none.
        sound()->StopSound(0, -1);
        if (c.musicBefore)
            sound()->PlaySoundAsBG(c.musicBefore, -1);
        Game::m_curLevelBG_Sound = c.levelMusic;
        Level->m_bDying = c.dying;
        pause();
        // The flag goes up with the menu already open. Resuming must lower it again in every case,
        // also where no music is started.
        g_pausedByInterruption = c.interrupted;
        choose(MSIGMMenu::ITEM_RESUME);
        EXPECT_EQ(current(), GSManager::GS_LEVEL) << c.what;
        EXPECT_FALSE(g_pausedByInterruption) << c.what;
        // This only tells whether some music plays; the check below it tells which.
        EXPECT_EQ(sound()->IsBGMPlaying(), c.musicAfter != nullptr) << c.what;
        if (c.musicAfter) {
            EXPECT_TRUE(playing(Sounds->playing(), c.musicAfter)) << c.what;
        }
        // Where other music was paused it must come back alone, without the level's music starting
        // over it. The comparison skips this check if the earlier music is the level's own.
        if (c.musicBefore && std::strcmp(c.musicBefore, "MUSIC/m_level") != 0) {
            EXPECT_FALSE(playing(Sounds->playing(), "MUSIC/m_level")) << c.what;
        }
    }
}

TEST_F(PauseMenu, RowsChosenWhileTheApplicationIsAwayAreDropped)
{
    pause();
    for (int item :
         {MSIGMMenu::ITEM_RESUME, MSIGMMenu::ITEM_RESTART, MSIGMMenu::ITEM_SETTINGS, MSIGMMenu::ITEM_MAIN_MENU}) {
        // The action is called directly and the flag covers that call alone, so nothing else of
        // the menu runs while the application counts as away.
        g_isInterrupted = true;
        page()->DoAction(item, 0);
        g_isInterrupted = false;
        EXPECT_EQ(current(), GSManager::GS_IGM_MENU) << item;
        EXPECT_EQ(pageName(), "MSIGMMenu") << item;
        // One page left means that neither a question nor the settings page was pushed, just as
        // the state above shows that Resume did not pop the menu.
        EXPECT_EQ(g_gsIGMMenu->GetMenuStateCount(), 1u) << item;
    }
}

TEST_F(PauseMenu, RestartAndReturnAskFirstWithTheirOwnQuestion)
{
    struct Case
    {
        int item;
        const char* page;
        int question;
    };
    for (const Case& c : {Case{MSIGMMenu::ITEM_RESTART, "MSDialogConfirmRestartLevel", 104},
                          Case{MSIGMMenu::ITEM_MAIN_MENU, "MSDialogConfirmReturnMainMenu", 105}}) {
        pause();
        choose(c.item);
        ASSERT_EQ(pageName(), c.page);
        // The name was checked with an ASSERT just above, which is what makes this unchecked cast
        // valid.
        const MSDialogConfirm* dialog = static_cast<const MSDialogConfirm*>(page());
        ASSERT_NE(dialog->m_pDialog, nullptr);
        EXPECT_TRUE(dialog->m_pDialog->IsShow()) << c.page;
        EXPECT_EQ(dialog->m_pDialog->m_type, 5u);
        EXPECT_EQ(dialog->m_pDialog->m_align, 2);
        EXPECT_EQ(dialog->m_pDialog->m_selected, 1) << "no is chosen at first";
        EXPECT_EQ(dialog->m_pDialog->m_title, LangMgr::GetString(LangMgr::TEXT_MENU, 92));
        EXPECT_EQ(dialog->m_pDialog->m_text, LangMgr::GetString(LangMgr::TEXT_MENU, c.question));
        // The question is still open at this point, so the whole stack is thrown away and built
        // again; otherwise the next pause would be pushed on top of this one.
        SAFE_DELETE(GSManager::Instance());
        newStates();
        States->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    }
}

TEST_F(PauseMenu, SettingsOpensTheSettingsPage)
{
    pause();
    choose(MSIGMMenu::ITEM_SETTINGS);
    EXPECT_EQ(pageName(), "MSNewSettingMenu");
    // The pause page stays below the settings page, so closing the settings can lead back to it.
    EXPECT_EQ(g_gsIGMMenu->GetMenuStateCount(), 2u);
}

// A yes ends the level towards its target and pops the pause menu; the
// level then leaves on its next update.
TEST_F(PauseMenu, AYesEndsTheLevelTowardsItsTarget)
{
    struct Case
    {
        const char* what;
        int item;
        int level;
        LEVEL_TYPE type;
        int round;
        // The level index the game should go to next, or -1 for the main menu. For a bungee level
        // it is the first round's index plus the round: round 2 from index 2 gives 4, which is
        // bungee_03.
        int target;
        int nextState;
    };
    const Case cases[] = {
        {"restart", MSIGMMenu::ITEM_RESTART, PAUSE_SKARNIX_BOSS, LEVEL_TYPE_NORMAL, 0, PAUSE_SKARNIX_BOSS, GSManager::GS_LEVEL},
        {"restart, bungee first round", MSIGMMenu::ITEM_RESTART, BUNGEE_01, LEVEL_TYPE_BUNGEE, 0, BUNGEE_01,
         GSManager::GS_LEVEL},
        {"restart, bungee third round", MSIGMMenu::ITEM_RESTART, BUNGEE_01, LEVEL_TYPE_BUNGEE, 2, BUNGEE_01 + 2,
         GSManager::GS_LEVEL},
        {"return", MSIGMMenu::ITEM_MAIN_MENU, PAUSE_SKARNIX_BOSS, LEVEL_TYPE_NORMAL, 0, -1, GSManager::GS_MAIN_MENU},
    };
    for (const Case& c : cases) {
        startLevel(c.level, c.type);
        Level->m_round = c.round;
        pause();
        choose(c.item);
        answer(true);
        EXPECT_EQ(g_gsIGMMenu, nullptr) << c.what;
        // The yes only marks the level as ended and sets the target; no state changes until the
        // level's own update in the frame below.
        EXPECT_EQ(current(), GSManager::GS_LEVEL) << c.what;
        EXPECT_EQ(Game::m_nextLevelId, c.target) << c.what;
        EXPECT_TRUE(Level->m_bLevelEnded) << c.what;
        frame();
        // A restart goes from the level state to the level state, so this alone cannot prove it;
        // the target and the ended flag checked above do.
        EXPECT_EQ(current(), c.nextState) << c.what;
        deleteStates();
        newStates();
        States->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    }
}

TEST_F(PauseMenu, ARestartInABungeeLevelWithoutItsFirstLevelLeavesForTheMainMenu)
{
    // This table has bungee_02 at index 2 and no bungee_01 to count rounds from, so the restart
    // finds no target and gets -1, the same value as a return to the main menu.
    useTable({L"newScrapvale", L"skarnixBoss", L"bungee_02"});
    startLevel(2, LEVEL_TYPE_BUNGEE);
    Level->m_round = 1;
    pause();
    choose(MSIGMMenu::ITEM_RESTART);
    answer(true);
    EXPECT_EQ(Game::m_nextLevelId, -1);
    frame();
    EXPECT_EQ(current(), GSManager::GS_MAIN_MENU);
}

// A no pops only the question: the pause page comes back, entered again,
// and free movement stays as it was.
TEST_F(PauseMenu, ANoPopsOnlyTheQuestionAndKeepsFreeMovement)
{
    // Compared with the value found at the start, because the id is a global that need not hold
    // any particular number here.
    const int nextLevel = Game::m_nextLevelId;
    for (int item : {MSIGMMenu::ITEM_RESTART, MSIGMMenu::ITEM_MAIN_MENU}) {
        pause();
        choose(item);
        // Set only after the pause, because entering the pause page afresh clears it. Coming back
        // to the page from a question must not.
        g_bMoveWormFreely = true;
        answer(false);
        EXPECT_EQ(current(), GSManager::GS_IGM_MENU) << item;
        EXPECT_EQ(pageName(), "MSIGMMenu") << item;
        EXPECT_EQ(g_gsIGMMenu->GetMenuStateCount(), 1u) << item;
        EXPECT_EQ(Game::m_nextLevelId, nextLevel) << item;
        EXPECT_FALSE(Level->m_bLevelEnded) << item;
        EXPECT_TRUE(g_bMoveWormFreely) << item;
        // The pause menu is still open after a no, so it is popped before the next item pauses
        // again.
        States->PopGameState();
        g_bMoveWormFreely = false;
    }
}

TEST_F(PauseMenu, EnteringThePausePageAfreshEndsFreeMovement)
{
    g_bMoveWormFreely = true;
    // Both the flag and the camera's mode are changed before pausing, since entering the page has
    // to undo the two together; clearing the flag alone would leave the camera roaming.
    Level->m_camera.SetCameraMode(Camera::MODE_FREE);
    pause();
    EXPECT_FALSE(g_bMoveWormFreely);
    EXPECT_EQ(Level->m_camera.GetCameraMode(), Camera::MODE_FOLLOW_PLAYERS);
}

TEST_F(PauseMenu, TheDialogsAnswerOnlyAfterTheResourceErrorIsGone)
{
    pause();
    choose(MSIGMMenu::ITEM_RESTART);
    // The error is raised after the question has opened, so that the yes falls in a frame that has
    // it. The question must stay open and the level go on.
    SetResourceError();
    answer(true);
    g_resourceError = false;
    EXPECT_EQ(pageName(), "MSDialogConfirmRestartLevel");
    EXPECT_FALSE(Level->m_bLevelEnded);
}

TEST_F(PauseMenu, ExitDeletesEveryPageAndResumesTheSounds)
{
    sound()->PlaySoundAsBG("MUSIC/m_level", -1);
    pause();
    choose(MSIGMMenu::ITEM_RESTART);
    ASSERT_EQ(g_gsIGMMenu->GetMenuStateCount(), 2u);
    // The state is popped from outside while a question lies over the pause page, so no page has
    // closed itself: leaving the state has to delete both and start the paused music again.
    States->PopGameState();
    EXPECT_EQ(g_gsIGMMenu, nullptr);
    EXPECT_TRUE(sound()->IsBGMPlaying());
}

// The questions outside the pause menu: the new game's question over the
// main menu's page, and the exit question that no page opens.
class Questions : public PauseMenu
{
protected:
    void SetUp() override
    {
        PauseMenu::SetUp();
        // This menu is not on the state stack; tests call its pages and its page stack directly,
        // and no update runs in between.
        Menu.reset(new GSMainMenu());
        // A plain page for the questions to lie on, so that there is something to come back to
        // when they are popped.
        Menu->PushState(new CMenuState());
    }

    void TearDown() override
    {
        // The pages are cleared while the menu still exists, and both go before the base fixture
        // takes down the sounds and the level table.
        if (Menu)
            Menu->ClearAllState();
        Menu.reset();
        PauseMenu::TearDown();
    }

    template <class Dialog> Dialog* ask(int question)
    {
        Dialog* dialog = new Dialog();
        // The dialog is given its texts before it is pushed, with the same type 5 and alignment 2
        // as the pause menu's questions.
        EXPECT_EQ(dialog->InitDialog(LangMgr::GetString(LangMgr::TEXT_MENU, 92),
                                     LangMgr::GetString(LangMgr::TEXT_MENU, question), 5, 2),
                  1);
        Menu->PushState(dialog);
        // The menu holds the dialog from here on, so the pointer is good only until the dialog is
        // popped or replaced.
        return dialog;
    }

    // Needs at least one page on the menu; unlike pageName it does not check for none.
    std::string top() const { return Menu->GetCurrentMenuState()->GetClassName(); }

    std::unique_ptr<GSMainMenu> Menu;
};

TEST_F(Questions, ANoToAnyQuestionPopsOnlyIt)
{
    // The two questions are stacked, so each round of the loop must take off exactly one page:
    // three pages become two with this question on top, then only the plain page.
    ask<MSDialogCleanGameData>(93);
    ask<MSDialogConfirmExitApp>(93);
    for (const char* below : {"MSDialogCleanGameData", "CMenuState"}) {
        Menu->GetCurrentMenuState()->DoAction(MSDialogConfirm::RESULT_NO, -1);
        Menu->PopMenuState();
        EXPECT_EQ(top(), below);
    }
    EXPECT_EQ(Menu->GetMenuStateCount(), 1u);
}

TEST_F(Questions, AYesToTheNewGamesQuestionErasesProgressAndOpensTheDifficultyPage)
{
    // A saved game has to exist first, or finding none afterwards would prove nothing.
    withProgressData(true);
    // The answer replaces the question, so the returned pointer is used for this one call and not
    // kept.
    ask<MSDialogCleanGameData>(93)->DoAction(MSDialogConfirm::RESULT_YES, -1);
    EXPECT_EQ(top(), "MSDifficultySelectMenu");
    // The plain page and the difficulty page make two; had the new page been pushed over the
    // question there would be three.
    EXPECT_EQ(Menu->GetMenuStateCount(), 2u) << "the question was replaced";
    EXPECT_FALSE(Game::HasSaveGameData());
    // The progress file is still there with a size of 1, and such a file does not count as a saved
    // game.
    EXPECT_EQ(savedProgress().size(), 1u) << "the progress file of a new game";
}

} // namespace
