// The page stack of the menus: pages enter, leave and are deleted in order,
// and pops asked for during a frame wait for the end of its state update.

#include "states/CMenuStateMachine.h"

#include "common/base/SafeDelete.h"
#include "common/runtime/GameGlobals.h"
#include "states/GSIGMMenu.h"
#include "states/GSMainMenu.h"
#include "states/GSManager.h"

#include "game/states/StateCallLog.h"
#include "game/states/menu/LoggedPage.h"

#include <gtest/gtest.h>

using Log = std::vector<std::string>;
using test::LoggedPage;

namespace {

// Calls is declared before Machine, and members are destroyed in reverse order: pages that Machine
// still holds at the end of a test write their destructor entries into a vector that is still
// alive.
class MenuMachineTest : public testing::Test
{
protected:
    // Building a page logs a "ctor:" entry, so the log is emptied again and the test sees what the
    // machine does to the page. That drops earlier entries too. The raw pointer has no owner until
    // it is given to a machine, which then deletes it.
    LoggedPage* page(const char* name)
    {
        LoggedPage* made = new LoggedPage(Calls, name);
        Calls.clear();
        return made;
    }

    // The log is returned by value, so calls logged later can't change a result already taken.
    Log logOf(const std::function<void()>& act)
    {
        Calls.clear();
        act();
        return Calls;
    }

    // Pages A, B, C, bottom first.
    void pushThree()
    {
        for (const char* name : {"A", "B", "C"})
            Machine.PushState(page(name));
    }

    // The "none" keeps EXPECT_STREQ readable on an empty stack, where there is no page to ask for
    // a name.
    const char* current() const
    {
        return Machine.GetCurrentMenuState() ? Machine.GetCurrentMenuState()->GetClassName() : "none";
    }

    Log Calls;
    CMenuStateMachine Machine;
};

TEST_F(MenuMachineTest, APushEntersTheNewPageOnlyAndAChangeDoesNotReenterTheUncoveredOne)
{
    Machine.PushState(page("A"));
    // page("B") runs inside the logged act but clears Calls before PushState begins, so "ctor:B"
    // doesn't appear. A, now covered, gets no call at all.
    EXPECT_EQ(logOf([&] { Machine.PushState(page("B")); }), (Log{"enter:B"}));
    EXPECT_STREQ(current(), "B");

    LoggedPage* c = page("C");
    // The old page is exited and deleted before the new one is entered. A stays below untouched,
    // so the count is 2: A and C.
    EXPECT_EQ(logOf([&] { Machine.ChangeState(c); }), (Log{"exit:B", "dtor:B", "enter:C"}));
    EXPECT_STREQ(current(), "C");
    EXPECT_EQ(Machine.GetMenuStateCount(), 2u);

    // A change to null takes the top page off without a replacement. Unlike a carried-out pop, it
    // gives the uncovered page no "enter(back)".
    EXPECT_EQ(logOf([&] { Machine.ChangeState(nullptr); }), (Log{"exit:C", "dtor:C"}))
        << "A is current again without Enter";
    EXPECT_STREQ(current(), "A");
}

TEST_F(MenuMachineTest, PopsWaitForPopMenuStateAndEachUncoveredPageIsEnteredAgain)
{
    pushThree();
    // PopState raises a counter and calls no page, which is why C is still current after two
    // requests.
    EXPECT_EQ(logOf([&] {
                  Machine.PopState();
                  Machine.PopState();
              }),
              Log{});
    EXPECT_EQ(Machine.GetPendingPops(), 2);
    EXPECT_STREQ(current(), "C");

    // Each pop is finished before the next begins: exit, delete, enter the page below. B is
    // therefore entered although the second pop removes it straight away.
    EXPECT_EQ(logOf([&] { Machine.PopMenuState(); }),
              (Log{"exit:C", "dtor:C", "enter(back):B", "exit:B", "dtor:B", "enter(back):A"}));
    EXPECT_EQ(Machine.GetPendingPops(), 0);
    EXPECT_STREQ(current(), "A");
}

TEST_F(MenuMachineTest, PoppingMorePagesThanThereAreLeavesNoPage)
{
    Machine.PushState(page("A"));
    for (int i = 0; i < 3; ++i)
        Machine.PopState();
    // One page meets three requests. The first pop removes A, with nothing below to enter, and the
    // other two are dropped instead of waiting for pages pushed later, as the zero count shows.
    EXPECT_EQ(logOf([&] { Machine.PopMenuState(); }), (Log{"exit:A", "dtor:A"}));
    EXPECT_EQ(Machine.GetCurrentMenuState(), nullptr);
    EXPECT_EQ(Machine.GetPendingPops(), 0);
}

TEST_F(MenuMachineTest, ClearingEndsEveryPageFromTheTopAndKeepsThePendingPops)
{
    pushThree();
    Machine.PopState();
    // No uncovered page is entered on the way down, in contrast to the same three pages leaving by
    // pops.
    EXPECT_EQ(logOf([&] { Machine.ClearAllState(); }),
              (Log{"exit:C", "dtor:C", "exit:B", "dtor:B", "exit:A", "dtor:A"}));
    EXPECT_EQ(Machine.GetCurrentMenuState(), nullptr);
    EXPECT_EQ(Machine.GetMenuStateCount(), 0u);
    EXPECT_EQ(Machine.GetPendingPops(), 1);
    // The pop that outlived the clearing now finds an empty stack and must pass without touching a
    // page.
    EXPECT_EQ(logOf([&] { Machine.PopMenuState(); }), Log{});
}

TEST_F(MenuMachineTest, PopToStateAsksForThePopsAboveTheNearestPageOfTheName)
{
    // The expected pops are the distance from the top of A, twice, B, twice, C, bottom first: C is
    // 0 away, B 2 and A 4. The name that occurs twice gives 1, not 3, as the search goes down from
    // the top and takes the nearest.
    const struct
    {
        const char* name;
        int pops;
    } cases[] = {{"C", 0}, {"B", 2}, {"A", 4}, {"twice", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A machine of its own for each case keeps pending pops and leftover pages from running
        // into the next one.
        CMenuStateMachine machine;
        for (const char* name : {"A", "twice", "B", "twice", "C"})
            machine.PushState(new LoggedPage(Calls, name));
        machine.PopToState(c.name);
        EXPECT_EQ(machine.GetPendingPops(), c.pops);
        // C is still on top because the pops are only pending, so the distance is 0 and the
        // earlier request stands.
        machine.PopToState("C");
        EXPECT_EQ(machine.GetPendingPops(), c.pops) << "the current page's name adds nothing";
        machine.PopMenuState();
        EXPECT_STREQ(machine.GetCurrentMenuState()->GetClassName(), c.name);
    }
}

TEST_F(MenuMachineTest, APageChangedAwayInItsOwnUpdateIsFreedAfterTheUpdate)
{
    LoggedPage* a = page("A");
    Machine.PushState(a);
    // B is built while A's update runs, so its "ctor:B" is part of the expected log. The running
    // callback is stored in A itself: deleting A inside ChangeState would destroy the function
    // being executed, so A is exited at once and deleted after its update returns.
    a->OnUpdate = [&] { Machine.ChangeState(new LoggedPage(Calls, "B")); };
    EXPECT_EQ(logOf([&] { Machine.UpdateCurrentMenuState(); }),
              (Log{"update:A", "ctor:B", "exit:A", "enter:B", "update returned:A", "dtor:A"}));
    EXPECT_STREQ(current(), "B");

    EXPECT_EQ(logOf([&] { Machine.DrawCurrentMenuState(); }), (Log{"draw:B"}));
    LoggedPage* b = static_cast<LoggedPage*>(Machine.GetCurrentMenuState());
    // Clearing from inside an update follows the same rule: B's exit comes at once, its deletion
    // after "update returned:B".
    b->OnUpdate = [&] { Machine.ClearAllState(); };
    EXPECT_EQ(logOf([&] { Machine.UpdateCurrentMenuState(); }), (Log{"update:B", "exit:B", "update returned:B", "dtor:B"}));
    EXPECT_EQ(logOf([&] { Machine.UpdateCurrentMenuState(); }), Log{}) << "no page, no update";
}

TEST_F(MenuMachineTest, TheMachineDeletesThePagesItStillHoldsWithoutExitingThem)
{
    // This log lives outside the inner block because the machine's destructor, at the end of that
    // block, still writes to it.
    Log calls;
    {
        CMenuStateMachine machine;
        machine.PushState(new LoggedPage(calls, "A"));
        machine.PushState(new LoggedPage(calls, "B"));
        calls.clear();
    }
    // The destructor goes from the bottom up, A before B, while ClearAllState goes from the top
    // down and exits the pages as well.
    EXPECT_EQ(calls, (Log{"dtor:A", "dtor:B"}));
}

using MenuMachineDeathTest = MenuMachineTest;

TEST_F(MenuMachineDeathTest, PopToStateNeedsANameOnTheStack)
{
    pushThree();
    // EXPECT_DEATH runs its statement in a child process, so the three pages here are unharmed and
    // serve the second check too. The text is a regular expression, hence the escaped parentheses,
    // and it needs a build with assertions on.
    EXPECT_DEATH(Machine.PopToState("D"), "Assertion `depth < \\(int\\)m_menuStateStack.size\\(\\)' failed");
    EXPECT_DEATH(Machine.PopToState(nullptr), "Assertion `szClassName' failed");
}

} // namespace

namespace {

// The menus' pops under the game-state manager: a page popping itself is
// current to the end of the state update, and the page below is entered
// before the frame is drawn.
class MenuPopsInAFrameTest : public testing::Test
{
protected:
    // The main menu and the pause menu as real states; any other id logs.
    void SetUp() override
    {
        States = new test::LoggingManager(Script, {GSManager::GS_MAIN_MENU, GSManager::GS_IGM_MENU});
    }
    void TearDown() override
    {
        // The fixture's members are still alive during TearDown, so whatever is logged while the
        // manager goes lands in valid vectors.
        SAFE_DELETE(GSManager::Instance());
        // The main menu finds none of its sprites here.
        g_resourceError = false;
    }

    Log frame()
    {
        Calls.clear();
        States->Update();
        // The marker splits the log, so a test can tell a call made by the update from one made by
        // the drawing.
        Calls.push_back("-- drawn");
        States->Draw();
        return Calls;
    }

    test::StateScript Script;
    GSManager* States = nullptr;
    Log Calls;
};

TEST_F(MenuPopsInAFrameTest, APagePoppingItselfLeavesAfterTheStateUpdateAndTheOneBelowIsEnteredBeforeDrawing)
{
    States->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
    ASSERT_NE(g_gsMainMenu, nullptr);
    g_gsMainMenu->PushState(new LoggedPage(Calls, "A"));
    LoggedPage* b = new LoggedPage(Calls, "B");
    g_gsMainMenu->PushState(b);
    // The name is logged after the pop was asked for, proving that B is still the current page for
    // the rest of its own update.
    b->OnUpdate = [&] {
        g_gsMainMenu->PopState();
        Calls.push_back(std::string("current:") + g_gsMainMenu->GetCurrentMenuState()->GetClassName());
    };
    EXPECT_EQ(frame(), (Log{"update:B", "current:B", "update returned:B", "exit:B", "dtor:B", "enter(back):A",
                            "-- drawn", "draw:A"}));
}

TEST_F(MenuPopsInAFrameTest, ThePauseMenusPopsAreCarriedOutToo)
{
    States->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    // The level underneath is a logging state that writes to Script.log, so its calls don't mix
    // with the page calls compared below.
    States->PushGameState(GSManager::GS_IGM_MENU);
    ASSERT_NE(g_gsIGMMenu, nullptr);
    // Its sprites are missing here too; the pages run all the same.
    g_resourceError = false;
    g_gsIGMMenu->PushState(new LoggedPage(Calls, "A"));
    LoggedPage* b = new LoggedPage(Calls, "B");
    g_gsIGMMenu->PushState(b);
    b->OnUpdate = [&] { g_gsIGMMenu->PopState(); };
    EXPECT_EQ(frame(), (Log{"update:B", "update returned:B", "exit:B", "dtor:B", "enter(back):A", "-- drawn",
                            "draw:A"}));
}

// A page leaving the main menu for a level deletes its own menu state from
// inside its update: the page and the menu go once the update is over, with
// the page's pops.
TEST_F(MenuPopsInAFrameTest, APageThatEndsItsMenuStateIsFreedWithItAfterTheUpdate)
{
    States->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
    g_gsMainMenu->PushState(new LoggedPage(Calls, "A"));
    LoggedPage* b = new LoggedPage(Calls, "B");
    g_gsMainMenu->PushState(b);
    // The pending pop is overtaken by the state change, which exits both pages: B is exited once
    // and A never gets "enter(back)". A isn't running and is deleted on the spot, while B has to
    // wait for its update to return.
    b->OnUpdate = [&] {
        g_gsMainMenu->PopState();
        States->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    };
    EXPECT_EQ(frame(), (Log{"update:B", "exit:B", "exit:A", "dtor:A", "update returned:B", "dtor:B", "-- drawn"}));
    EXPECT_EQ(g_gsMainMenu, nullptr);
    // The level is built and entered inside the menu's update and drawn in the same frame, without
    // an update of its own before that.
    EXPECT_EQ(Script.log, (Log{"ctor:6", "enter:6", "draw:6"}));
}

} // namespace
