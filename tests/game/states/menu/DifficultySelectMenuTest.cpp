// The difficulty page of a new game: its four rows, the difficulty stored
// before the first level starts, and its back button.

#include "states/menu/MSDifficultySelectMenu.h"

#include "game/common/sound/NamedSoundBank.h"
#include "game/states/LevelPlayFixture.h"
#include "game/states/StateCallLog.h"

#include "common/draw2d/FadeInOut.h"
#include "states/BackButton.h"
#include "states/GSMainMenu.h"
#include "states/menu/MenuLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives one difficulty page inside a real main menu with scripted touches, and checks the global
// game data, the save folder and the sounds it leaves behind. SetUp pushes the page on the menu, a
// test taps it through tapRow or release, and frame advances the menu by a fixed time step. Sound
// names collect in Played through an observer, while state changes show up in Script.log, which
// tells a test when the level has been asked for. A row must be drawn before it is tapped, since
// the tap is aimed at the rectangle found in the item after drawing.
class DifficultySelect : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        Sounds.reset(new test::NamedSoundBank(SoundDir, {"SFX/BROWSE", "SFX/WORMHOP2", "SFX/MENUOK"}));
        // The observer is installed before the page is pushed, so Played also holds whatever
        // opening the page plays.
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        Root::GetSingleton()->m_fader = &Fader;
        useTable({L"newScrapvale", L"second"});
        States = new test::LoggingManager(Script);
        // The layout the game's script gives the page.
        MM_DIFFICULTY_TITLE_X = 640;
        MM_DIFFICULTY_TITLE_Y = 120;
        MM_DIFFICULTY_ITEM_X = 640;
        MM_DIFFICULTY_ITEM_Y = 230;
        MM_DIFFICULTY_ITEM_VGAP = 30;
        Menu.reset(new GSMainMenu());
        Page = new MSDifficultySelectMenu();
        Menu->PushState(Page);
    }

    // The page and menu go first, while the sounds and the fader they may use still exist. The
    // observer captures this fixture and the fader pointer leads to one of its members, so both
    // are cleared before the fixture dies.
    void TearDown() override
    {
        Menu->ClearAllState();
        Menu.reset();
        MM_DIFFICULTY_TITLE_X = MM_DIFFICULTY_TITLE_Y = MM_DIFFICULTY_ITEM_X = 0;
        MM_DIFFICULTY_ITEM_Y = MM_DIFFICULTY_ITEM_VGAP = 0;
        CSoundManager::SetPlayObserver(nullptr);
        Root::GetSingleton()->m_fader = nullptr;
        Sounds.reset();
        LevelPlayTest::TearDown();
    }

    // Only the menu's current page is updated, not the state manager, with 20 ms passing unless
    // the test says otherwise.
    void frame(unsigned ms = 20)
    {
        nextFrame();
        Timer->SetIntervalTime(ms);
        Menu->UpdateCurrentMenuState();
    }

    // A finger down and up on the logic point, each in its own frame.
    void release(int x, int y)
    {
        tapAt(x, y, [this] { frame(); });
    }

    // A tap on row i where the page drew it, near its bottom: the rows'
    // touch rectangles overlap, and the upper row takes the overlap.
    void tapRow(int i)
    {
        quadsOf([this] { Page->Draw(Menu.get()); });
        const TMenuItem::Rect& r = Page->m_pItems[i].hitRect;
        release(test::logicX((r.left + r.right) / 2), test::logicY(r.bottom - 5));
    }

    int played(const std::string& name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), name));
    }

    test::TempDir SoundDir;
    std::unique_ptr<test::NamedSoundBank> Sounds;
    std::vector<std::string> Played;
    FadeInOut Fader;
    test::StateScript Script;
    GSManager* States = nullptr;
    std::unique_ptr<GSMainMenu> Menu;
    // Owned by the menu.
    MSDifficultySelectMenu* Page = nullptr;
};

TEST_F(DifficultySelect, ShowsItsTitleAndFourDifficulties)
{
    EXPECT_STREQ(Page->GetClassName(), "MSDifficultySelectMenu");
    ASSERT_EQ(Page->m_nItems, 4);
    EXPECT_EQ(Page->m_pTitle, LangMgr::GetString(LangMgr::TEXT_MENU, 43));
    // Row i carries text 44 + i, so the last row, 3, is compared with text 47.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Page->m_pItems[i].id, i);
        EXPECT_EQ(Page->m_pItems[i].flags, 0);
        EXPECT_EQ(Page->m_pItems[i].text, LangMgr::GetString(LangMgr::TEXT_MENU, 44 + i));
    }
    EXPECT_EQ(Page->m_nFirstVisible, 0);
    EXPECT_EQ(Page->m_nLastVisible, 3);
    EXPECT_EQ(Page->m_nCursor, 0);
    EXPECT_EQ(Page->m_nSelected, -1);
    ASSERT_NE(Page->m_pBackButton, nullptr);
}

TEST_F(DifficultySelect, EachRowSavesItsDifficultyThenStartsTheFirstLevel)
{
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
        SCOPED_TRACE(difficulty);
        // Each value is set to something other than what the pass expects, so a result left by the
        // previous difficulty cannot satisfy the checks: no save data, no file, level -1 and 3
        // continues.
        Game::CleanGameData(0);
        Game::m_saveData[0].m_bHasData = false;
        Saves->remove("game.sav");
        Game::m_continueTimes = 3;
        Game::m_nextLevelId = -1;
        Script.log.clear();
        // A fresh page each time, as the level change deletes the menu.
        Menu->ClearAllState();
        Page = new MSDifficultySelectMenu();
        Menu->PushState(Page);
        tapRow(difficulty);
        EXPECT_EQ(Script.log.size(), 0u) << "the row slides out first";
        // The loop ends at the first logged state call, or after 30 frames of 20 ms, 600 ms of
        // game time, so a page that never starts the level fails the checks instead of hanging.
        for (int i = 0; i < 30 && Script.log.empty(); ++i)
            frame();
        EXPECT_TRUE(Game::HasSaveGameData());
        EXPECT_EQ(Game::GetDifficulty(), difficulty);
        EXPECT_TRUE(Saves->has("game.sav"));
        ASSERT_NE(States->GetCurrentState(), nullptr);
        EXPECT_EQ(States->GetCurrentState()->GetStateId(), GSManager::GS_LEVEL);
        EXPECT_EQ(Game::m_nextLevelId, Game::GetLevelIdxByName(L"newScrapvale"));
        EXPECT_EQ(Game::m_continueTimes, 1);
    }
}

TEST_F(DifficultySelect, TheBackButtonLeavesThePage)
{
    release(30, 290);
    EXPECT_TRUE(Page->m_pBackButton->m_clicked);
    // The pop is counted as pending here, not yet carried out.
    EXPECT_EQ(Menu->GetPendingPops(), 1);
}

TEST_F(DifficultySelect, ABackTapWhileARowSlidesOutIsIgnored)
{
    tapRow(1);
    // Without a pending row action the next tap would be an ordinary back tap, and the test would
    // prove nothing about the slide.
    ASSERT_TRUE(Page->m_bActionPending);
    release(30, 290);
    EXPECT_FALSE(Page->m_pBackButton->m_clicked);
    EXPECT_EQ(Menu->GetPendingPops(), 0);
}

// OnBack is called directly, with no touch or frame. Played is not cleared first, so a count of
// one also means that opening the page played neither sound.
TEST_F(DifficultySelect, GoingBackPlaysTheBackSoundsAndPopsThePage)
{
    Page->OnBack();
    EXPECT_EQ(played("SFX/BROWSE"), 1);
    EXPECT_EQ(played("SFX/WORMHOP2"), 1);
    EXPECT_EQ(Menu->GetPendingPops(), 1);
}

} // namespace
