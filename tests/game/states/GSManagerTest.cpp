/*
 * Checks in which order the state manager builds, enters, exits, resumes and frees game states,
 * first with the real states and then with states that log their calls. A change ends the whole
 * stack and leaves one new state; a push adds a state on top, and a pop frees it and resumes the
 * one below. A state that ends itself inside its own Enter or Update is exited at once but freed
 * only after that call has returned. Both fixtures delete the singleton manager after each test,
 * so no state carries over.
 */
#include "common/base/SafeDelete.h"
#include "states/GSIGMMenu.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/GameState.h"

#include "game/states/GameDataFixture.h"
#include "game/states/StateCallLog.h"

#include <gtest/gtest.h>

using Log = std::vector<std::string>;

namespace {

class GSManagerTest : public test::GameDataFixture
{
protected:
    void TearDown() override
    {
        // The states go first, while the data set up by the base fixture is still in place.
        SAFE_DELETE(GSManager::Instance());
        GameDataFixture::TearDown();
    }
    GSManager* manager = GSManager::GetSingleton();
};

TEST_F(GSManagerTest, FirstChangeDeletesNothingAndLeavesOneState)
{
    manager->ChangeGameState(GSManager::GS_LOGO, nullptr, false);
    ASSERT_NE(manager->GetCurrentState(), nullptr);
    EXPECT_EQ(manager->GetCurrentState()->GetStateId(), GSManager::GS_LOGO);
    EXPECT_EQ(manager->GetStackSize(), 1u);
    EXPECT_EQ(manager->GetLastState(), nullptr);
}

TEST_F(GSManagerTest, ChangingLevelToLevelRegistersTheNewOne)
{
    manager->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    GameState* first = manager->GetCurrentState();
    EXPECT_EQ(static_cast<GameState*>(Game::m_Curlevel), first);
    manager->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    EXPECT_EQ(manager->GetStackSize(), 1u);
    EXPECT_EQ(manager->GetLastState(), nullptr);
    // The old level is gone before the new one is built. In the other order the old level's end
    // could clear the pointer the new one had just set.
    EXPECT_EQ(static_cast<GameState*>(Game::m_Curlevel), manager->GetCurrentState());
}

TEST_F(GSManagerTest, AChangeWithoutDeletionKeepsTheOldStateUntilTheNextChange)
{
    manager->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    GameState* level = manager->GetCurrentState();
    manager->ChangeGameState(GSManager::GS_LOGO, nullptr, false);
    // The kept level is no longer on the stack, which holds one state, but it stays reachable as
    // the last state.
    EXPECT_EQ(manager->GetLastState(), level);
    EXPECT_EQ(manager->GetStackSize(), 1u);
    manager->ChangeGameState(GSManager::GS_LOGO, nullptr, true);
    EXPECT_EQ(manager->GetLastState(), nullptr);
    EXPECT_EQ(Game::m_Curlevel, nullptr) << "the kept level was deleted";
}

TEST_F(GSManagerTest, PauseMenuIsPushedOverTheLevelAndPoppedBack)
{
    manager->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    GameState* level = manager->GetCurrentState();
    manager->PushGameState(GSManager::GS_IGM_MENU);
    EXPECT_EQ(manager->GetStackSize(), 2u);
    // After a push the last state is the one directly below the top.
    EXPECT_EQ(manager->GetLastState(), level);
    EXPECT_EQ(manager->GetCurrentState(), g_gsIGMMenu);

    manager->PopGameState();
    EXPECT_EQ(g_gsIGMMenu, nullptr);
    EXPECT_EQ(manager->GetCurrentState(), level);
    EXPECT_EQ(manager->GetLastState(), nullptr);
    EXPECT_EQ(manager->GetStackSize(), 1u);
}

TEST_F(GSManagerTest, ShutDownDeletesThePauseMenuThenTheLevel)
{
    manager->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    manager->PushGameState(GSManager::GS_IGM_MENU);
    // The manager pointer dangles from here on, so the checks read only the globals.
    SAFE_DELETE(GSManager::Instance());
    EXPECT_EQ(g_gsIGMMenu, nullptr);
    EXPECT_EQ(Game::m_Curlevel, nullptr);
}

TEST_F(GSManagerTest, TheFactoryMakesTheClassOfEachId)
{
    // Id 5 is left out because the factory asserts on it, as the death test further down shows.
    for (int id : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}) {
        GameState* state = manager->CreateGameState(static_cast<GSManager::GameStateName>(id));
        ASSERT_NE(state, nullptr) << id;
        EXPECT_EQ(state->GetStateId(), id);
        EXPECT_EQ(manager->GetStackSize(), 0u) << "the caller owns it";
        delete state;
    }
}

} // namespace

namespace {

// The manager over states that log their calls.
class StateOrderTest : public testing::Test
{
public:
    void SetUp() override { Manager = new test::LoggingManager(Script); }
    // States log their exit and deletion into Script, so the manager must go here, while that
    // member still exists.
    void TearDown() override { SAFE_DELETE(GSManager::Instance()); }

    // The log from here on.
    Log logOf(const std::function<void()>& act)
    {
        // Drops what the setup calls logged, so a test compares only the calls made by act.
        Script.log.clear();
        act();
        return Script.log;
    }

    void change(int id, bool deleteCurrent = true)
    {
        Manager->ChangeGameState(static_cast<GSManager::GameStateName>(id), nullptr, deleteCurrent);
    }
    void push(int id) { Manager->PushGameState(static_cast<GSManager::GameStateName>(id)); }
    int currentId() const { return Manager->GetCurrentState() ? Manager->GetCurrentState()->GetStateId() : -1; }

    test::StateScript Script;
    GSManager* Manager = nullptr;
};

TEST_F(StateOrderTest, TheFirstChangeExitsAndDeletesNothing)
{
    EXPECT_EQ(logOf([&] { change(0, false); }), (Log{"ctor:0", "enter:0"}));
    EXPECT_EQ(Manager->GetStackSize(), 1u);
    EXPECT_EQ(Manager->GetLastState(), nullptr);
}

TEST_F(StateOrderTest, AChangeEndsTheOldStateBeforeTheNewOneIsBuilt)
{
    change(6);
    // Changing to the id that is already current still ends the old state and builds a new one.
    EXPECT_EQ(logOf([&] { change(6); }), (Log{"exit:6", "dtor:6", "ctor:6", "enter:6"}));
    EXPECT_EQ(logOf([&] { change(8); }), (Log{"exit:6", "dtor:6", "ctor:8", "enter:8"}));
    EXPECT_EQ(Manager->GetStackSize(), 1u);
    EXPECT_EQ(Manager->GetLastState(), nullptr);
}

TEST_F(StateOrderTest, AStateKeptByAChangeIsDeletedByTheNextOne)
{
    change(6);
    GameState* level = Manager->GetCurrentState();
    EXPECT_EQ(logOf([&] { change(3, false); }), (Log{"exit:6", "ctor:3", "enter:3"}));
    EXPECT_EQ(Manager->GetLastState(), level);
    EXPECT_EQ(Manager->GetStackSize(), 1u);
    // State 6 was exited when it was kept, so now it is only deleted, ahead of the exit of state
    // 3.
    EXPECT_EQ(logOf([&] { change(7); }), (Log{"dtor:6", "exit:3", "dtor:3", "ctor:7", "enter:7"}));
    EXPECT_EQ(Manager->GetLastState(), nullptr);
}

TEST_F(StateOrderTest, APushLeavesTheStateBelowAloneAndThePopResumesIt)
{
    change(6);
    // The state below gets no call of its own when it is covered; it hears of it only through the
    // resume after the pop.
    EXPECT_EQ(logOf([&] { push(4); }), (Log{"ctor:4", "enter:4"}));
    EXPECT_EQ(currentId(), 4);
    EXPECT_EQ(logOf([&] {
                  Manager->Update();
                  Manager->Draw();
              }),
              (Log{"update:4", "draw:4"}))
        << "the state below is neither updated nor drawn";
    EXPECT_EQ(logOf([&] { Manager->PopGameState(); }), (Log{"exit:4", "dtor:4", "resume:6"}));
    EXPECT_EQ(currentId(), 6);
    EXPECT_EQ(Manager->GetLastState(), nullptr);
}

TEST_F(StateOrderTest, ShutDownEndsTheStatesFromTheTopDown)
{
    change(6);
    push(4);
    EXPECT_EQ(logOf([&] { SAFE_DELETE(GSManager::Instance()); }), (Log{"exit:4", "dtor:4", "exit:6", "dtor:6"}));
}

TEST_F(StateOrderTest, AChangeOverAPushedStateEndsTheWholeStackFirst)
{
    change(6);
    push(4);
    EXPECT_EQ(logOf([&] { change(3); }), (Log{"exit:4", "dtor:4", "exit:6", "dtor:6", "ctor:3", "enter:3"}));
    EXPECT_EQ(Manager->GetStackSize(), 1u);
    EXPECT_EQ(Manager->GetLastState(), nullptr);
    EXPECT_EQ(currentId(), 3);
}

TEST_F(StateOrderTest, PoppingTheOnlyStateLeavesItCurrent)
{
    change(6);
    // The empty log shows that the state is not even exited: a pop never empties the stack. On a
    // stack that is already empty it asserts instead.
    EXPECT_EQ(logOf([&] { Manager->PopGameState(); }), Log{});
    EXPECT_EQ(currentId(), 6);
    EXPECT_EQ(Manager->GetStackSize(), 1u);
}

// The summary changes to the main menu from its own Enter: it is freed only
// once Enter has returned, whether the change to it came from outside or from
// the level's own update.
TEST_F(StateOrderTest, AChangeInsideEnterFreesTheStateAfterEnterReturned)
{
    // This hook stays installed for the second half of the test, where the level's update changes
    // to 8 as well.
    Script.onEnter[8] = [&] { change(3); };
    EXPECT_EQ(logOf([&] { change(8); }),
              (Log{"ctor:8", "enter:8", "exit:8", "ctor:3", "enter:3", "enter returned:8", "dtor:8"}));
    EXPECT_EQ(currentId(), 3);
    EXPECT_EQ(Manager->GetStackSize(), 1u);

    change(6);
    Script.onUpdate[6] = [&] { change(8); };
    // Two calls are nested here: the update of 6 enters 8, whose Enter changes to 3. Each state is
    // freed when its own call ends, so 8 goes right after its Enter and 6 only after its Update.
    EXPECT_EQ(logOf([&] { Manager->Update(); }),
              (Log{"update:6", "exit:6", "ctor:8", "enter:8", "exit:8", "ctor:3", "enter:3", "enter returned:8",
                   "dtor:8", "update returned:6", "dtor:6"}));
    EXPECT_EQ(currentId(), 3);
    EXPECT_EQ(Manager->GetStackSize(), 1u);
    EXPECT_EQ(logOf([&] { Manager->Draw(); }), (Log{"draw:3"}));
}

TEST_F(StateOrderTest, AStateEndingItselfInItsUpdateIsFreedAfterTheUpdate)
{
    struct Case
    {
        const char* name;
        // The stack under the level, if any.
        int below;
        // Takes the fixture as an argument, so the table's lambdas need no capture.
        std::function<void(StateOrderTest&)> act;
        Log log;
        int current;
    };
    // Only the running state's deletion is put off. With 3 below, a change deletes 3 at once,
    // while 6 waits for its update to return; a pop resumes 3 before that return.
    const Case cases[] = {
        {"change", -1, [](StateOrderTest& t) { t.change(7); },
         Log{"update:6", "exit:6", "ctor:7", "enter:7", "update returned:6", "dtor:6"}, 7},
        {"change over a state", 3, [](StateOrderTest& t) { t.change(7); },
         Log{"update:6", "exit:6", "exit:3", "dtor:3", "ctor:7", "enter:7", "update returned:6", "dtor:6"}, 7},
        {"pop", 3, [](StateOrderTest& t) { t.Manager->PopGameState(); },
         Log{"update:6", "exit:6", "resume:3", "update returned:6", "dtor:6"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.below >= 0) {
            change(c.below);
            push(6);
        } else {
            change(6);
        }
        Script.onUpdate[6] = [&] { c.act(*this); };
        EXPECT_EQ(logOf([&] { Manager->Update(); }), c.log);
        EXPECT_EQ(currentId(), c.current);
        EXPECT_EQ(Manager->GetStackSize(), 1u);
        // The hook refers to this pass's case, so it is removed before the pass ends.
        Script.onUpdate.clear();
        // Ends whatever the case left, so that the next one starts from a single plain state.
        change(0);
    }
}

using StateOrderDeathTest = StateOrderTest;

TEST_F(StateOrderDeathTest, UnknownIdsAndAnEmptyPopStop)
{
    EXPECT_DEATH(change(11), "Assertion `0' failed");
    EXPECT_DEATH(push(11), "Assertion `0' failed");
    // The qualified call goes past the logging manager's own factory to the real one.
    EXPECT_DEATH(Manager->GSManager::CreateGameState(static_cast<GSManager::GameStateName>(5)), "Assertion `0' failed");
    // Each death statement runs in a child process, so the stack here is still empty.
    EXPECT_DEATH(Manager->PopGameState(), "Assertion `m_stateStack.size\\(\\) > 0' failed");
}

} // namespace

namespace {

// What a state that replaces or pops itself from its own Update saw.
struct SelfReplacement
{
    // Kept outside the state, so that it can still be read once the state has been deleted.
    bool exited = false;
    bool deleted = false;
    bool exitedWhenItReturned = false;
    bool aliveWhenItReturned = false;
    int memberReadAfter = 0;
};

// Goes on using its own members after it has asked the manager to replace or pop it, which is
// valid only while the manager puts off the deletion.
class SelfReplacingState : public GameState
{
public:
    SelfReplacingState(SelfReplacement* record, bool pop) : GameState(GSManager::GS_LOGO), Record(record), Pop(pop) {}
    ~SelfReplacingState() override { Record->deleted = true; }
    void Enter() override {}
    void Exit() override { Record->exited = true; }
    void Update() override
    {
        if (Pop)
            GSManager::GetSingleton()->PopGameState();
        else
            GSManager::GetSingleton()->ChangeGameState(GSManager::GS_CONTINUE, nullptr, true);
        Record->exitedWhenItReturned = Record->exited;
        Record->aliveWhenItReturned = !Record->deleted;
        // Reads a member after the replacement: had the state been freed already, this would touch
        // dead memory instead of giving 42.
        Record->memberReadAfter = Value;
    }
    void Draw() const override {}

    SelfReplacement* Record;
    bool Pop;
    int Value = 42;
};

TEST_F(StateOrderTest, APushedStateThatReplacesItselfIsDeletedOnlyAfterItsUpdate)
{
    for (bool pop : {false, true}) {
        SCOPED_TRACE(pop ? "popped" : "changed");
        change(0);
        SelfReplacement record;
        // Pushes a ready-made object, so no factory is involved; the manager takes ownership and
        // the record must outlive the state.
        Manager->PushGameState(new SelfReplacingState(&record, pop));
        Manager->Update();
        EXPECT_TRUE(record.exitedWhenItReturned) << "exited at once";
        EXPECT_TRUE(record.aliveWhenItReturned);
        EXPECT_EQ(record.memberReadAfter, 42);
        EXPECT_TRUE(record.deleted) << "once the manager's update was over";
        // The pop uncovers state 0; the change to GS_CONTINUE leaves id 7 and ends state 0 too, so
        // the stack holds one state either way.
        EXPECT_EQ(currentId(), pop ? 0 : 7);
        EXPECT_EQ(Manager->GetStackSize(), 1u);
    }
}

} // namespace
