// The level-selection carousel driven by touches as the touch pad delivers
// them, over the level table the build generated: drags and taps move the
// card row, the middle card starts its level when it is unlocked, and the
// hidden corner taps open every level.

#include "states/menu/LevelSelectMenuTouchEventListener.h"
#include "states/menu/MSLevelSelectMenu.h"

#include "game/common/sound/NamedSoundBank.h"
#include "game/states/LevelPlayFixture.h"
#include "game/states/StateCallLog.h"

#include "common/draw2d/Colors.h"
#include "common/input/TouchPad.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "states/BackButton.h"
#include "states/menu/Card.h"
#include "states/menu/MSMainMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class LevelSelect : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        Sounds.reset(new test::NamedSoundBank(SoundDir, {"SFX/BROWSELEVEL", "SFX/GROOVY1", "SFX/BROWSE",
                                                         "SFX/WORMHOP2"}));
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        // Cards sharing a file share its texture.
        for (int i = 0; i < 16; ++i) {
            if (std::find(MissingPictures.begin(), MissingPictures.end(), i) != MissingPictures.end())
                continue;
            Pictures[i] = Driver->findTexture(Card::GetPictureFile(i));
            if (!Pictures[i])
                Pictures[i] = addTexture(Card::GetPictureFile(i));
        }
        Lock = addTexture(Card::LOCK_TEXTURE);
        Mask = addTexture(Card::MASK_TEXTURE);
        States = new test::LoggingManager(Script);
        Table.reset(new test::GeneratedLevelTable());
        ASSERT_GE(Game::m_mainLevelCount, 16);
        g_bUnlockAllLevel = false;
        Page.reset(new MSLevelSelectMenu());
        Page->Enter(false);
    }

    void TearDown() override
    {
        Page->Exit();
        Page.reset();
        Table.reset();
        g_bUnlockAllLevel = false;
        CSoundManager::SetPlayObserver(nullptr);
        Sounds.reset();
        LevelPlayTest::TearDown();
    }

    static TouchPad& pad() { return *Root::GetSingleton()->GetTouchPad(); }

    // One page frame of ms.
    void frame(unsigned ms = 10)
    {
        nextFrame();
        Timer->SetIntervalTime(ms);
        Page->Update();
    }

    // Frames until every card stands still.
    void settle()
    {
        for (int i = 0; i < 20 && !Page->AreAllCardsReady(); ++i)
            frame(50);
    }

    // A finger that goes down at x, moves through the points 100 ms apart,
    // settling the row after each move, and comes up where it last was.
    void drag(float x, std::initializer_list<float> through, float y = 130.0f)
    {
        Clock += 100.0;
        pad().touchBegan(x, y, Clock, 1, x, y, 0);
        for (float at : through) {
            Clock += 100.0;
            pad().touchMoved(at, y, Clock, 1, x, y, 0);
            settle();
            x = at;
        }
        pad().touchEnded(x, y, Clock, 1, x, y, 0);
    }

    void tap(float x, float y)
    {
        Clock += 100.0;
        pad().touchBegan(x, y, Clock, 1, x, y, 0);
        pad().touchEnded(x, y, Clock + 50.0, 1, x, y, 0);
    }

    // A finger pressed and released on the logic point, each in a frame.
    void release(int x, int y)
    {
        tapAt(x, y, [this] { frame(); });
    }

    int middleCard() const { return Page->GetCardInSlot(Card::MIDDLE_SLOT); }
    int playedCount(const std::string& name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), name));
    }

    std::vector<int> MissingPictures;
    vuz::video::ITexture* Pictures[16] = {};
    vuz::video::ITexture* Lock = nullptr;
    vuz::video::ITexture* Mask = nullptr;
    test::TempDir SoundDir;
    std::unique_ptr<test::NamedSoundBank> Sounds;
    std::vector<std::string> Played;
    test::StateScript Script;
    GSManager* States = nullptr;
    std::unique_ptr<test::GeneratedLevelTable> Table;
    std::unique_ptr<MSLevelSelectMenu> Page;
    double Clock = 1000.0;
};

TEST_F(LevelSelect, CardsStartFromTheFirstInTheMiddleWithTheRestToItsRight)
{
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const Card& card = *Page->m_pCards[i];
        EXPECT_EQ(card.m_nPos, i + 3);
        ASSERT_NE(card.m_pNode, nullptr);
        EXPECT_EQ(card.m_pNode->isVisible(), i + 3 < 7);
        EXPECT_EQ(card.m_pNode->getID(), i + 1);
        EXPECT_EQ(card.m_pNode->getPosition(), Card::GetSlotPosition(i + 3));
        // Beside the middle the cards are veiled.
        EXPECT_EQ(card.GetMaskTexture(), i == 0 ? nullptr : Mask);
    }
    EXPECT_EQ(Page->m_pTitle, LangMgr::GetString(LangMgr::TEXT_MENU, 111));
}

TEST_F(LevelSelect, DraggingPastTheFirstCardOnlyPlaysTheBrowseSound)
{
    drag(100, {200, 300});
    EXPECT_EQ(playedCount("SFX/BROWSELEVEL"), 2) << "one per 80-pixel step";
    EXPECT_EQ(middleCard(), 0);
    EXPECT_TRUE(Page->AreAllCardsReady());
}

TEST_F(LevelSelect, ASlowDragMovesOneSlotPerEightyPixelsCrossed)
{
    const struct
    {
        std::initializer_list<float> through;
        int middle;
    } cases[] = {
        {{380, 321}, 0},      // 79 pixels: no step
        {{320}, 1},           // 80
        {{340, 300, 240}, 2}, // 160 over three moves
        {{160}, 1},           // 240 in one move: one step per event
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        Page->Exit();
        Page->Enter(false);
        drag(400, c.through);
        EXPECT_EQ(middleCard(), c.middle);
    }
}

TEST_F(LevelSelect, AFlickMovesSeveralSlotsButNeverPastTheLastCard)
{
    Clock += 100.0;
    pad().touchBegan(400, 130, Clock, 1, 400, 130, 0);
    // 3 pixels in a thousandth of a ms: 3000 pixels per ms, three slots.
    pad().touchMoved(397, 130, Clock + 0.001, 1, 400, 130, 0);
    settle();
    EXPECT_EQ(middleCard(), 3);
    pad().touchEnded(397, 130, Clock + 1.0, 1, 400, 130, 0);
    EXPECT_EQ(Page->m_nChosenLevelId, -1) << "a flick is no tap";

    Clock += 100.0;
    pad().touchBegan(400, 130, Clock, 1, 400, 130, 0);
    pad().touchMoved(380, 130, Clock + 0.001, 1, 400, 130, 0);
    settle();
    EXPECT_EQ(middleCard(), 9) << "six slots at most";
    pad().touchMoved(360, 130, Clock + 0.002, 1, 400, 130, 0);
    settle();
    EXPECT_EQ(middleCard(), 15);
    pad().touchMoved(340, 130, Clock + 0.003, 1, 400, 130, 0);
    settle();
    EXPECT_EQ(middleCard(), 15);
    EXPECT_EQ(Page->m_pCards[0]->m_nPos, -12);
    pad().touchEnded(340, 130, Clock + 1.0, 1, 400, 130, 0);
}

TEST_F(LevelSelect, ATapOnASideCardBringsItToTheMiddleInOneMove)
{
    tap(420, 130);
    EXPECT_FALSE(Page->AreAllCardsReady());
    EXPECT_EQ(Page->m_pCards[2]->m_nTargetPos, 3);
    frame(140);
    EXPECT_FALSE(Page->AreAllCardsReady());
    frame(10);
    EXPECT_TRUE(Page->AreAllCardsReady());
    EXPECT_EQ(middleCard(), 2);
    const Card& card = *Page->m_pCards[2];
    EXPECT_EQ(card.m_pNode->getPosition(), Card::GetSlotPosition(3));
    EXPECT_FLOAT_EQ(card.m_fAngle, 0.0f);
    EXPECT_EQ(card.GetMaskTexture(), nullptr);
    EXPECT_EQ(Page->m_pCards[0]->GetMaskTexture(), Mask);
    EXPECT_EQ(Page->m_nChosenLevelId, -1);
}

TEST_F(LevelSelect, TapsFindTheSlotOfTheirColumnAndIgnoreTheEdges)
{
    // With card 6 in the middle every slot holds a card.
    drag(400, {320, 240, 160, 80, 0, -80});
    ASSERT_EQ(middleCard(), 6);
    // An x inside each slot's column.
    const float SLOT_X[7] = {20, 50, 100, 240, 380, 420, 460};
    const struct
    {
        int x, y;
        // The slot tapped; -1 for none.
        int slot;
    } cases[] = {
        {0, 130, 0},   {34, 130, 0},   {35, 130, 1},   {74, 130, 1},  {75, 130, 2},   {134, 130, 2},
        {135, 130, 3}, {344, 130, 3},  {345, 130, 4},  {404, 130, 4}, {405, 130, 5},  {444, 130, 5},
        {445, 130, 6}, {479, 130, 6},  {420, 44, -1},  {420, 216, -1}, {420, 45, 5}, {420, 215, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        tap(static_cast<float>(c.x), static_cast<float>(c.y));
        settle();
        const int slot = c.slot < 0 ? 3 : c.slot;
        EXPECT_EQ(middleCard(), 6 + slot - 3);
        // Card 6 back to the middle from the slot it went to.
        tap(SLOT_X[6 - slot], 130.0f);
        settle();
        ASSERT_EQ(middleCard(), 6);
    }
    EXPECT_EQ(Page->m_nChosenLevelId, -1) << "card 6 is locked";
}

TEST_F(LevelSelect, TapsWhileTheRowMovesAreIgnored)
{
    tap(420, 130);
    tap(420, 130);
    settle();
    EXPECT_EQ(middleCard(), 2);
}

// Card i starts where the table starts main level i.
TEST_F(LevelSelect, TheUnlockedMiddleCardStartsItsMainLevel)
{
    g_bUnlockAllLevel = true;
    Page->Exit();
    Page->Enter(false);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(middleCard(), i);
        tap(240, 130);
        EXPECT_EQ(Page->m_nChosenLevelId, Game::GetMainLevelStartIndex(i));
        EXPECT_EQ(Game::GetMainLevelIdByLevel(Page->m_nChosenLevelId), i) << "its time and lock are its own";
        Page->m_nChosenLevelId = -1;
        drag(400, {320});
    }
    EXPECT_EQ(Page->GetLevelIDByIndex(-1), Game::GetMainLevelStartIndex(0));
    EXPECT_EQ(Page->GetLevelIDByIndex(16), Game::GetMainLevelStartIndex(0));
}

// A table of fewer main levels than cards: the cards past its end start
// nothing and show no name, and the page draws on.
TEST_F(LevelSelect, ACardBeyondTheTablesMainLevelsStartsNothing)
{
    useTable({L"@arena", L"first", L"@part", L"second"});
    g_bUnlockAllLevel = true;
    Page->Exit();
    Page->Enter(false);
    drag(400, {320});
    tap(240, 130);
    EXPECT_EQ(Page->m_nChosenLevelId, 3);
    Page->m_nChosenLevelId = -1;
    drag(400, {320});
    ASSERT_EQ(middleCard(), 2);
    EXPECT_EQ(Page->GetLevelIDByIndex(2), -1);
    tap(240, 130);
    EXPECT_EQ(Page->m_nChosenLevelId, -1);
    Page->Draw(nullptr);
    frame();
    EXPECT_EQ(States->GetCurrentState(), nullptr);
}

TEST_F(LevelSelect, TheChosenLevelStartsOnTheNextUpdateWithOneContinue)
{
    Game::m_continueTimes = 3;
    tap(240, 130);
    EXPECT_EQ(Script.log.size(), 0u) << "nothing before the update";
    frame();
    EXPECT_EQ(Game::m_nextLevelId, Game::GetMainLevelStartIndex(0));
    EXPECT_EQ(Game::m_continueTimes, 1);
    ASSERT_NE(States->GetCurrentState(), nullptr);
    EXPECT_EQ(States->GetCurrentState()->GetStateId(), GSManager::GS_LEVEL);
}

TEST_F(LevelSelect, ALockedMiddleCardShowsTheLockAndStartsNothing)
{
    // Without saved progress only the first main level is open.
    EXPECT_EQ(Page->m_pCards[0]->GetShownTexture(), Pictures[0]);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(Page->m_pCards[i]->GetShownTexture(), Lock) << i;
    drag(400, {320});
    ASSERT_EQ(middleCard(), 1);
    tap(240, 130);
    EXPECT_FALSE(Page->AreAllCardsReady()) << "it replays its place";
    settle();
    EXPECT_EQ(middleCard(), 1);
    EXPECT_EQ(Page->m_nChosenLevelId, -1);
    frame();
    EXPECT_EQ(States->GetCurrentState(), nullptr);
}

TEST_F(LevelSelect, TwentyOneCornerReleasesInARowToggleEveryLock)
{
    const auto lockedCards = [this] {
        int locked = 0;
        for (Card* card : Page->m_pCards)
            locked += card->GetShownTexture() == Lock ? 1 : 0;
        return locked;
    };
    // Corner taps broken by one elsewhere count afresh.
    for (int i = 0; i < 20; ++i)
        release(i % 2 ? 120 : 0, i % 3 ? 119 : 0);
    release(121, 50);
    release(60, 60);
    EXPECT_FALSE(g_bUnlockAllLevel);
    for (int i = 0; i < 19; ++i)
        release(60, 60);
    EXPECT_FALSE(g_bUnlockAllLevel);
    EXPECT_EQ(playedCount("SFX/GROOVY1"), 0);
    release(60, 60);
    EXPECT_TRUE(g_bUnlockAllLevel);
    EXPECT_EQ(playedCount("SFX/GROOVY1"), 1);
    EXPECT_EQ(lockedCards(), 0);
    EXPECT_EQ(Page->m_pCards[5]->GetShownTexture(), Pictures[5]);

    release(60, 120);
    for (int i = 0; i < 21; ++i)
        release(60, 60);
    EXPECT_FALSE(g_bUnlockAllLevel);
    EXPECT_EQ(playedCount("SFX/GROOVY1"), 2);
    EXPECT_EQ(lockedCards(), 15);
    EXPECT_EQ(Page->m_pCards[0]->GetShownTexture(), Pictures[0]);
}

TEST_F(LevelSelect, TheBackButtonAreaClicksTheBackButton)
{
    tap(30, 290);
    EXPECT_TRUE(Page->m_pBackButton->m_clicked);
    EXPECT_TRUE(Page->AreAllCardsReady());
}

TEST_F(LevelSelect, AnExitedPageLetsGoOfItsCardsAndListener)
{
    vuz::scene::ISceneManager* manager = Device->getSceneManager();
    ASSERT_NE(manager->getSceneNodeFromId(1), nullptr);
    const LevelSelectMenuTouchEventListener* listener = Page->m_pTouchListener;
    ASSERT_NE(pad().GetListener(listener->GetListenerId()), nullptr);
    const int id = listener->GetListenerId();
    Page->Exit();
    EXPECT_EQ(manager->getSceneNodeFromId(1), nullptr);
    EXPECT_EQ(pad().GetListener(id), nullptr);
    // Taps after the exit reach nothing.
    Page->OnClick(240, 130);
    EXPECT_EQ(Page->m_nChosenLevelId, -1);
    Page->Enter(false);
}

TEST_F(LevelSelect, TheBestTimeShowsMinutesAndSecondsWithTwoDigitsOrNoTime)
{
    const struct
    {
        int ms;
        const wchar_t* line;
    } cases[] = {
        {65000, L"BEST TIME 01:05"}, {999, L"BEST TIME 00:00"}, {3599999, L"BEST TIME 59:59"},
        {6000000, L"BEST TIME 100:00"}, {0, L"BEST TIME --:--"},
    };
    for (const auto& c : cases) {
        wchar_t line[64];
        MSLevelSelectMenu::FormatBestTime(c.ms, line, 64);
        EXPECT_STREQ(line, c.line) << c.ms;
    }
}

// The game's data with some of the cards' files missing, and the page
// entered afresh there, what it writes on standard error kept.
class LevelSelectWithoutFiles : public LevelSelect
{
protected:
    void enterWithout(const std::vector<std::string>& files)
    {
        Page->Exit();
        test::linkGameFolderWithout(Stage.root(), files);
        ASSERT_TRUE(InStage.change(Stage.root()));
        for (const std::string& file : files) {
            // What the first entry loaded goes.
            if (vuz::video::ITexture* loaded = Driver->findTexture(file.c_str()))
                Driver->removeTexture(loaded);
            ASSERT_FALSE(std::filesystem::exists(file));
        }
        testing::internal::CaptureStderr();
        Page->Enter(false);
        Errors = testing::internal::GetCapturedStderr();
    }

    // A card without a picture shows its level's world in the colour the
    // level table gives that world, not a grey slab.
    void expectWorldColour(int card)
    {
        const vuz::u32 colour = Game::GetLevelCardColour(Game::GetMainLevelStartIndex(card));
        const vuz::video::SColor shown = vuz::video::SColor::fromA8R8G8B8(Page->m_pCards[card]->GetShownColour());
        EXPECT_EQ(Page->m_pCards[card]->GetShownTexture(), nullptr) << card;
        EXPECT_EQ(shown.toA8R8G8B8(), colour) << card;
        EXPECT_EQ(shown.getAlpha(), 255u) << card;
        EXPECT_FALSE(shown.getRed() == shown.getGreen() && shown.getGreen() == shown.getBlue()) << card << " is grey";
    }

    test::TempDir Stage;
    test::CurrentDirectory InStage;
    std::string Errors;
};

// The picture of card 2 (level_lava.tga) missing.
class LevelSelectWithoutPicture : public LevelSelectWithoutFiles
{
protected:
    void SetUp() override
    {
        MissingPictures = {2};
        LevelSelectWithoutFiles::SetUp();
        enterWithout({Card::GetPictureFile(2)});
    }
};

TEST_F(LevelSelectWithoutPicture, TheCardIsUntexturedAndTheRowStillRuns)
{
    g_bUnlockAllLevel = true;
    Page->Exit();
    Page->Enter(false);
    EXPECT_EQ(Page->m_pCards[2]->GetShownTexture(), nullptr);
    EXPECT_EQ(Page->m_pCards[3]->GetShownTexture(), Pictures[3]);
    Page->Draw(nullptr);
    tap(420, 130);
    settle();
    ASSERT_EQ(middleCard(), 2);
    Page->Draw(nullptr);
    tap(240, 130);
    EXPECT_EQ(Page->m_nChosenLevelId, Game::GetMainLevelStartIndex(2));
}

// Named once on standard error, as the game names a data file it cannot
// load, and the page plays on; opened, the card shows its world's colour.
TEST_F(LevelSelectWithoutPicture, TheMissingPictureIsNamedOnceAndItsCardTakesItsWorldsColour)
{
    EXPECT_EQ(Errors, "game: data/2d/level_lava.tga: missing\n");
    Page->m_pCards[2]->Unlock();
    expectWorldColour(2);
    EXPECT_EQ(Page->m_pCards[3]->GetShownColour(), OPAQUE_WHITE) << "a picture is not tinted";
    // Locked again it shows the lock, untinted.
    Page->m_pCards[2]->Lock();
    EXPECT_EQ(Page->m_pCards[2]->GetShownTexture(), Lock);
    EXPECT_EQ(Page->m_pCards[2]->GetShownColour(), OPAQUE_WHITE);
}

// Without the lock's picture the fifteen locked cards show their worlds'
// colours; the first, open, keeps its picture.
class LevelSelectWithoutLock : public LevelSelectWithoutFiles
{
protected:
    void SetUp() override
    {
        LevelSelectWithoutFiles::SetUp();
        enterWithout({Card::LOCK_TEXTURE});
    }
};

TEST_F(LevelSelectWithoutLock, TheLockIsNamedOnceAndLockedCardsShowTheirWorldsColours)
{
    EXPECT_EQ(Errors, "game: data/2d/lock.tga: missing\n") << "one line for fifteen locked cards";
    EXPECT_EQ(Page->m_pCards[0]->GetShownTexture(), Pictures[0]);
    EXPECT_EQ(Page->m_pCards[0]->GetShownColour(), OPAQUE_WHITE);
    for (int i = 1; i < 16; ++i)
        expectWorldColour(i);
    // The races and the fire caves are worlds of their own colours.
    EXPECT_NE(Page->m_pCards[1]->GetShownColour(), Page->m_pCards[2]->GetShownColour());
    EXPECT_EQ(Page->m_pCards[1]->GetShownColour(), Page->m_pCards[3]->GetShownColour());

    // Opened, a card shows its picture untinted; locked again, its colour.
    Page->m_pCards[5]->Unlock();
    EXPECT_EQ(Page->m_pCards[5]->GetShownTexture(), Pictures[5]);
    EXPECT_EQ(Page->m_pCards[5]->GetShownColour(), OPAQUE_WHITE);
    Page->m_pCards[5]->Lock();
    expectWorldColour(5);

    // The page opened again names the file again, once.
    testing::internal::CaptureStderr();
    Page->Exit();
    Page->Enter(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "game: data/2d/lock.tga: missing\n");
}

} // namespace

// The cards share one held mask; the last card let go must let it go too,
// while its driver still exists, or a later driver's page drops a texture of
// a driver already deleted.
TEST_F(LevelSelect, TheLastCardLetsGoOfTheSharedMask)
{
    ASSERT_EQ(Page->m_pCards[1]->GetMaskTexture(), Mask);
    Page->Exit();
    // Only its maker and the driver's cache hold it now.
    EXPECT_EQ(Mask->getReferenceCount(), 2);

    Page->Enter(false);
    EXPECT_EQ(Page->m_pCards[1]->GetMaskTexture(), Mask);
    Page->Exit();
    EXPECT_EQ(Mask->getReferenceCount(), 2);
}
