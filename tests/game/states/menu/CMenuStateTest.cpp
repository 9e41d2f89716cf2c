// A menu page's rows: which items the window shows, the key cursor, the
// letter colours, the wave of the highlighted row, and touches that choose a
// row whose action follows its half-second slide.

#include "game/states/menu/MenuPageFixture.h"

#include "TempDir.h"
#include "game/common/sound/NamedSoundBank.h"

#include "states/GSMainMenu.h"

#include <gtest/gtest.h>

using test::TestPage;

namespace {

using MenuPage = test::MenuPageTest;

// The second argument counts shown items in the direction of its sign, and the starting item
// counts as the first if it is shown. That is why 0 with 1 gives 0, not the next item.
TEST_F(MenuPage, GetVisibleItemCountsShownItemsFromTheStartAndStopsAtTheEnds)
{
    // Items 1 and 4 are hidden.
    TestPage page(6, 3);
    page.hide(1);
    page.hide(4);
    const struct
    {
        // With 0, 2, 3 and 5 shown, 5 with -2 counts 5, then 3. From hidden item 4 the walk gives
        // 5 upwards and 3 downwards. A count too large, such as 0 with 10, ends on the last shown
        // item met, 5.
        int from, pos, item;
    } cases[] = {
        {0, 1, 0},  {1, 1, 2},  {0, 2, 2},   {0, 3, 3},  {2, -2, 0}, {3, -2, 2}, {1, -1, 0},
        {5, -2, 3}, {0, 10, 5}, {5, 10, 5},  {3, -9, 0}, {0, -2, 0}, {4, 1, 5},  {4, -1, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page.GetVisibleItem(c.from, c.pos), c.item) << c.from << ", " << c.pos;

    // A walk that meets no shown item stays where it started.
    page.hide(5);
    // Items 4 and 5 are both hidden now, so the walk finds nothing and returns its start, even
    // though that item is hidden itself.
    EXPECT_EQ(page.GetVisibleItem(4, 1), 4);
    EXPECT_EQ(page.GetVisibleItemsBetween(0, 5), 3);
}

TEST_F(MenuPage, TheWindowStartsAtTheFirstShownItemAndHoldsMaxVisibleShownItems)
{
    TestPage page(6, 3);
    page.hide(0);
    page.hide(2);
    // The window is worked out again after the hiding. Items 1, 3, 4 and 5 are left, so three rows
    // reach from 1 to 4, with hidden item 2 inside the range but not counted.
    page.ResetVisibleWindow();
    EXPECT_EQ(page.m_nFirstVisible, 1);
    EXPECT_EQ(page.m_nLastVisible, 4);
    EXPECT_EQ(page.m_nCursor, 1);
    EXPECT_EQ(page.m_nSelected, -1);

    // A page without a row limit shows all its rows.
    TestPage unlimited(4, 0);
    // A limit of 0 means no limit: four items give a last index of 3.
    EXPECT_EQ(unlimited.m_nLastVisible, 3);
}

TEST_F(MenuPage, TheCursorSkipsHiddenItemsScrollsTheWindowAndStopsAtTheEnds)
{
    TestPage page(6, 3);
    page.hide(2);
    page.ResetVisibleWindow();
    // The moves build on one another, each starting where the last one ended. The shown items are
    // 0, 1, 3, 4 and 5, so the first window, 0 to 3, holds 0, 1 and 3. Going down to 4 moves it to
    // 1, 3, 4, and going down to 5 moves its start from 1 to 3, past hidden item 2. On the way up
    // it stays put until the cursor leaves it at item 1.
    const struct
    {
        bool down;
        int cursor, first, last;
    } moves[] = {
        {false, 0, 0, 3}, // up at the first item stays
        {true, 1, 0, 3},  {true, 3, 0, 3}, {true, 4, 1, 4}, {true, 5, 3, 5},
        {true, 5, 3, 5}, // down at the last item stays
        {false, 4, 3, 5}, {false, 3, 3, 5}, {false, 1, 1, 4}, {false, 0, 0, 3},
    };
    int n = 0;
    for (const auto& m : moves) {
        SCOPED_TRACE(n++);
        m.down ? page.OnMenuDown() : page.OnMenuUp();
        EXPECT_EQ(page.m_nCursor, m.cursor);
        EXPECT_EQ(page.m_nFirstVisible, m.first);
        EXPECT_EQ(page.m_nLastVisible, m.last);
        EXPECT_EQ(page.m_nSelected, -1);
    }
}

TEST_F(MenuPage, NeighbouringLettersNeverShareAColour)
{
    TestPage page(5, 5);
    for (int i = 0; i < page.m_nItems; ++i) {
        // The first letter has no neighbour before it, so its range is checked apart from the
        // loop, which compares each later letter with the one before.
        const int* colors = page.m_pItems[i].letterColors;
        EXPECT_GE(colors[0], 0);
        EXPECT_LT(colors[0], 8);
        for (int j = 1; j < TMenuItem::LETTER_COLOR_COUNT; ++j) {
            EXPECT_GE(colors[j], 0);
            EXPECT_LT(colors[j], 8);
            EXPECT_NE(colors[j], colors[j - 1]) << "item " << i << ", letter " << j;
        }
    }
    // Creating items on a page that has some replaces them: five become two, and 0 reports
    // success.
    EXPECT_EQ(page.CreateItems(2), 0);
    EXPECT_EQ(page.m_nItems, 2);
    EXPECT_EQ(page.m_pItems[1].text, nullptr) << "new items start empty";
    // A count of 0 is reported as -1, yet the five-then-two items of before are gone all the same,
    // leaving a null array and a count of 0.
    EXPECT_EQ(page.CreateItems(0), -1);
    EXPECT_EQ(page.m_pItems, nullptr);
    EXPECT_EQ(page.m_nItems, 0);
}

TEST_F(MenuPage, TheWaveStepsTwoPixelsEachTimeAPeriodIsExceededAndTurnsPastThree)
{
    TestPage page(1, 1);
    std::vector<int> offsets;
    std::vector<int> times;
    // Steps of one millisecond give the exact moment of each change. The run ends at 481 ms, just
    // long enough for eight changes, one full wave from 0 back to 0.
    for (int ms = 1; ms <= 8 * 60 + 1; ++ms) {
        const int before = page.m_nWaveOffset;
        step(page, 1);
        if (page.m_nWaveOffset != before) {
            offsets.push_back(page.m_nWaveOffset);
            times.push_back(ms);
        }
    }
    EXPECT_EQ(offsets, (std::vector<int>{-2, -4, -2, 0, 2, 4, 2, 0}));
    // The first change comes at 61 ms because the period of 60 must be exceeded, not reached. The
    // next comes at 121, not 122, so the surplus millisecond is carried over instead of the timer
    // starting from zero.
    EXPECT_EQ(times, (std::vector<int>{61, 121, 181, 241, 301, 361, 421, 481}));
}

TEST_F(MenuPage, ARowIsChosenByWhereTheFingerComesUpAfterGoingDownOnARow)
{
    // A row's action is 100 plus its index, and -1 stands for a place outside the rows. In the
    // second case row 0 is highlighted when the finger goes down, but the release on row 2
    // decides, giving 102.
    const struct
    {
        const char* name;
        int down, up;
        int hovered;
        std::vector<int> actions;
    } cases[] = {
        {"down and up on row 1", 1, 1, 1, {101}},
        {"down on row 0, up on row 2", 0, 2, 0, {102}},
        {"down outside, up on row 1", -1, 1, -1, {}},
        {"down on row 1, up outside", 1, -1, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPage page(3, 3);
        layOut(page);
        c.down >= 0 ? fingerOnRow(page, c.down) : fingerOutside();
        mouse().PressButton(0);
        step(page);
        EXPECT_EQ(page.m_nSelected, c.hovered) << "the row under the finger is highlighted";
        c.up >= 0 ? fingerOnRow(page, c.up) : fingerOutside();
        mouse().ReleaseButton(0);
        step(page);
        // The release only marks the action as pending. It runs during the steps that follow,
        // which are enough to cover the slide.
        EXPECT_EQ(page.m_bActionPending, c.actions.empty() ? 0 : 1);
        steps(page, 30);
        EXPECT_EQ(page.Actions, c.actions);
        EXPECT_EQ(page.m_bActionPending, 0);
    }
}

TEST_F(MenuPage, TheActionFollowsTheHalfSecondSlideAndNoTouchCountsMeanwhile)
{
    TestPage page(3, 3);
    layOut(page);
    tap(page, 1, 1);
    ASSERT_EQ(page.m_bActionPending, 1);
    EXPECT_EQ(page.m_nWavePeriod, 60);
    // The two checks lie on either side of 500 ms: 460 ms here and, three steps of 20 ms later,
    // 520 ms.
    steps(page, 21);
    // Another tap while the row slides out is not taken.
    tap(page, 2, 2);
    EXPECT_EQ(page.m_nSelected, 1);
    EXPECT_TRUE(page.Actions.empty()) << "460 ms";
    // Taken as a share of the half second, 460 ms is 0.92, just above this bound.
    EXPECT_GT(page.m_fActionProgress, 0.9f);
    steps(page, 3);
    EXPECT_EQ(page.Actions, std::vector<int>{101}) << "520 ms";
    EXPECT_EQ(page.m_fActionProgress, 0.0f);
    // More steps after the action make sure that the pending mark was cleared and the action isn't
    // run a second time.
    steps(page, 30);
    EXPECT_EQ(page.Actions, std::vector<int>{101}) << "once";
}

TEST_F(MenuPage, TheActionWaitsForTheFadeAndIsDroppedWhenAwayOrHidden)
{
    const struct
    {
        const char* name;
        bool interruptedAtTheEnd;
        bool hiddenAtTheEnd;
        std::vector<int> actions;
    } cases[] = {
        {"after the fade", false, false, {100}},
        {"while the application is away", true, false, {}},
        {"hidden meanwhile", false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPage page(2, 2);
        layOut(page);
        tap(page, 0, 0);
        Fader.fadeOut(2000);
        // Forty steps of 20 ms are 800 ms: the slide's half second is over but the 2000 ms fade is
        // not, so the fade alone holds the action back.
        steps(page, 40);
        EXPECT_TRUE(page.Actions.empty()) << "the fade still runs";
        EXPECT_EQ(page.m_bActionPending, 1);
        // With the fade gone, the single step below decides. The interruption and the hiding are
        // set up just before it to show that the state at that moment counts, not the state when
        // the row was tapped.
        Fader.reset();
        g_isInterrupted = c.interruptedAtTheEnd;
        if (c.hiddenAtTheEnd)
            page.hide(0);
        step(page);
        g_isInterrupted = false;
        EXPECT_EQ(page.Actions, c.actions);
        // The mark is cleared in all three cases, so an action that was refused is dropped and
        // doesn't come back when the application returns.
        EXPECT_EQ(page.m_bActionPending, 0);
        EXPECT_EQ(page.m_nWavePeriod, 60);
    }
}

TEST_F(MenuPage, AReleaseWhileTheApplicationIsAwayChoosesNothing)
{
    TestPage page(2, 2);
    layOut(page);
    fingerOnRow(page, 0);
    mouse().PressButton(0);
    step(page);
    // The press was taken normally and only the release falls into the interruption, which is
    // enough to lose the choice.
    g_isInterrupted = true;
    mouse().ReleaseButton(0);
    step(page);
    g_isInterrupted = false;
    EXPECT_EQ(page.m_bActionPending, 0);
}

TEST_F(MenuPage, AHiddenRowTakesNoTouchWhereItWasLastDrawn)
{
    TestPage page(3, 3);
    layOut(page);
    fingerOnRow(page, 1);
    // The row is hidden after it was laid out, so the finger rests on a place that belonged to a
    // shown row a moment ago.
    page.hide(1);
    mouse().PressButton(0);
    step(page);
    EXPECT_EQ(page.m_nSelected, -1);
}

TEST_F(MenuPage, TheMainPagesInfoButtonStartsItsSlide)
{
    // The corners 14, 273 and 48, 307 both belong to the button, and x 49 is the first column past
    // it. The last case presses well inside that area, on a page of another name, and must start
    // nothing.
    const struct
    {
        const char* name;
        const char* page;
        int x, y;
        bool pending;
    } cases[] = {
        {"main page, inside", "MSMainMenu", 14, 273, true},
        {"main page, far corner", "MSMainMenu", 48, 307, true},
        {"main page, outside", "MSMainMenu", 49, 290, false},
        {"another page", "MSOptionMenu", 30, 290, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GSMainMenu menu;
        TestPage* page = new TestPage(2, 2, c.page);
        menu.PushState(page);
        layOut(*page);
        fingerAt(c.x, c.y);
        mouse().PressButton(0);
        step(*page);
        mouse().ReleaseButton(0);
        step(*page);
        EXPECT_EQ(page->m_bActionPending, c.pending ? 1 : 0);
        // The button's slide waves with a period of 20 instead of 60, while a chosen row keeps 60.
        // The shorter period therefore tells the two kinds of pending action apart.
        EXPECT_EQ(page->m_nWavePeriod, c.pending ? 20 : 60);
        menu.Exit();
    }
}

TEST_F(MenuPage, PagesThatAreNotHandledAndEmptyPagesIgnoreTouches)
{
    // Without items there is no row to hit, so both the press and the release must pass without
    // reading the missing array.
    TestPage page(0, 3);
    fingerAt(200, 150);
    mouse().PressButton(0);
    step(page);
    mouse().ReleaseButton(0);
    step(page);
    EXPECT_EQ(page.m_bActionPending, 0);
}

using MenuPageDeathTest = MenuPage;

TEST_F(MenuPageDeathTest, BadWalksAndWindowsStop)
{
    TestPage page(3, 3);
    // The three broken preconditions are a negative start, a count of 0, which has no direction,
    // and a page without items, whose array is null.
    EXPECT_DEATH(page.GetVisibleItem(-1, 1), "from >= 0 && pos != 0 && m_pItems");
    EXPECT_DEATH(page.GetVisibleItem(0, 0), "from >= 0 && pos != 0 && m_pItems");
    TestPage empty(0, 3);
    EXPECT_DEATH(empty.GetVisibleItem(0, 1), "from >= 0 && pos != 0 && m_pItems");
    // Three items have the indices 0 to 2, so a last row of 3 points one past the end. The touch
    // makes the page walk its window and run into the index check.
    page.m_nLastVisible = 3;
    fingerAt(200, 150);
    mouse().PressButton(0);
    EXPECT_DEATH(step(page), "i >=0 && i < m_nItems");
}

// The menu sounds of a tapped choice and of a cursor move that scrolls.
class MenuPageSounds : public test::MenuPageTest
{
protected:
    void SetUp() override
    {
        // The bank is added on top of the finished base fixture and removed before the base is
        // torn down, the reverse of this order.
        MenuPageTest::SetUp();
        Sounds.reset(new test::NamedSoundBank(SoundDir, {"SFX/BROWSE", "SFX/MENUOK"}));
    }
    void TearDown() override
    {
        Sounds.reset();
        MenuPageTest::TearDown();
    }

    test::TempDir SoundDir;
    std::unique_ptr<test::NamedSoundBank> Sounds;
};

TEST_F(MenuPageSounds, ATappedChoiceBrowsesAndConfirmsUnlessThePageIsQuiet)
{
    TestPage page(2, 2);
    layOut(page);
    tap(page, 0, 0);
    // Both sounds are heard right after the tap, before the slide has run: they belong to the
    // choice, not to the action.
    EXPECT_EQ(Sounds->playing(), (std::vector<std::string>{"SFX/BROWSE", "SFX/MENUOK"}));
}

TEST_F(MenuPageSounds, AQuietPageChoosesSilently)
{
    TestPage page(2, 2);
    // The flag silences the choice and nothing else, as the action is still pending at the end.
    page.m_bPlayChooseSound = false;
    layOut(page);
    tap(page, 0, 0);
    EXPECT_TRUE(Sounds->playing().empty());
    EXPECT_EQ(page.m_bActionPending, 1);
}

TEST_F(MenuPageSounds, OnlyACursorMoveThatScrollsBrowses)
{
    // The window holds items 0 and 1. The first move stays inside it, and the second goes to item
    // 2 and scrolls, with item 3 still to come.
    TestPage page(4, 2);
    page.OnMenuDown();
    EXPECT_TRUE(Sounds->playing().empty()) << "inside the window";
    page.OnMenuDown();
    EXPECT_EQ(Sounds->playing(), std::vector<std::string>{"SFX/BROWSE"});
}

TEST_F(MenuPageSounds, ScrollingOntoTheFirstOrLastItemIsSilent)
{
    // With one item less, the second move scrolls onto item 2, the last one, and is silent. Going
    // back, the move to item 1 stays in the window and the one to item 0 scrolls, silent again.
    TestPage page(3, 2);
    page.OnMenuDown();
    page.OnMenuDown();
    EXPECT_EQ(page.m_nFirstVisible, 1);
    EXPECT_TRUE(Sounds->playing().empty()) << "onto the last item";
    page.OnMenuUp();
    page.OnMenuUp();
    EXPECT_EQ(page.m_nFirstVisible, 0);
    EXPECT_TRUE(Sounds->playing().empty()) << "onto item 0";
}

} // namespace
