#include "common/base/SafeDelete.h"
#include "states/GSIGMMenu.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/GameState.h"

#include "game/states/GameDataFixture.h"

#include <gtest/gtest.h>

namespace {

class GSManagerTest : public test::GameDataFixture
{
protected:
    void TearDown() override
    {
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
    EXPECT_EQ(static_cast<GameState*>(Game::m_Curlevel), manager->GetCurrentState());
}

TEST_F(GSManagerTest, AChangeWithoutDeletionKeepsTheOldStateUntilTheNextChange)
{
    manager->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    GameState* level = manager->GetCurrentState();
    manager->ChangeGameState(GSManager::GS_LOGO, nullptr, false);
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
    SAFE_DELETE(GSManager::Instance());
    EXPECT_EQ(g_gsIGMMenu, nullptr);
    EXPECT_EQ(Game::m_Curlevel, nullptr);
}

using GSManagerDeathTest = GSManagerTest;

TEST_F(GSManagerDeathTest, UnknownIdsAndAnEmptyPopStop)
{
    EXPECT_DEATH(manager->ChangeGameState(static_cast<GSManager::GameStateName>(11), nullptr, true),
                 "Assertion `0' failed");
    EXPECT_DEATH(manager->PushGameState(static_cast<GSManager::GameStateName>(11)), "Assertion `0' failed");
    EXPECT_DEATH(manager->PopGameState(), "Assertion `m_stateStack.size\\(\\) > 0' failed");
}

} // namespace

namespace {

// What a state that replaces or pops itself from its own Update saw.
struct SelfReplacement
{
    bool exited = false;
    bool deleted = false;
    bool exitedWhenItReturned = false;
    bool aliveWhenItReturned = false;
    int memberReadAfter = 0;
};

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
        Record->memberReadAfter = Value;
    }
    void Draw() const override {}

    SelfReplacement* Record;
    bool Pop;
    int Value = 42;
};

TEST_F(GSManagerTest, AStateThatReplacesItselfInItsUpdateIsDeletedOnlyAfterIt)
{
    for (bool pop : {false, true}) {
        SCOPED_TRACE(pop ? "popped" : "changed");
        if (pop)
            manager->ChangeGameState(GSManager::GS_LOGO, nullptr, true);
        SelfReplacement record;
        manager->PushGameState(new SelfReplacingState(&record, pop));
        manager->Update();
        EXPECT_TRUE(record.exitedWhenItReturned) << "exited at once";
        EXPECT_TRUE(record.aliveWhenItReturned);
        EXPECT_EQ(record.memberReadAfter, 42);
        EXPECT_TRUE(record.deleted) << "once the manager's update was over";
        ASSERT_NE(manager->GetCurrentState(), nullptr);
        EXPECT_EQ(manager->GetCurrentState()->GetStateId(), pop ? GSManager::GS_LOGO : GSManager::GS_CONTINUE);
        SAFE_DELETE(GSManager::Instance());
        manager = GSManager::GetSingleton();
    }
}

TEST_F(GSManagerTest, TheStatesAfterALevelAreMade)
{
    for (GSManager::GameStateName id : {GSManager::GS_MAIN_MENU, GSManager::GS_CONTINUE, GSManager::GS_SUMMARY}) {
        manager->ChangeGameState(id, nullptr, true);
        ASSERT_NE(manager->GetCurrentState(), nullptr) << id;
        EXPECT_EQ(manager->GetCurrentState()->GetStateId(), id);
        EXPECT_EQ(manager->GetStackSize(), 1u);
    }
}

} // namespace
