// The online client's state in the running program: entering it starts a
// run of the program's bridge, and the game comes back on the main menu once
// the client has ended.

#include "client/CLumoraobject.h"
#include "states/GSLumora.h"
#include "states/GSManager.h"
#include "states/GameState.h"

#include "game/app/FrameLoopFixture.h"

#include <gtest/gtest.h>

namespace {

class OnlineStateRun : public test::FrameLoop
{
protected:
    EFramePass nextFrame()
    {
        now += 33;
        return RunFramePass();
    }

    static int currentId() { return static_cast<int>(GSManager::GetSingleton()->GetCurrentState()->GetStateId()); }
};

TEST_F(OnlineStateRun, TheOnlineStateRunsTheClientAndTheMainMenuFollowsItsEnd)
{
    ASSERT_EQ(RunFramePass(), EFP_FRAME);
    ASSERT_NE(g_pLumoraObj, nullptr);
    ASSERT_FALSE(g_pLumoraObj->m_isRun);

    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LUMORA, nullptr, true);
    EXPECT_TRUE(g_pLumoraObj->m_isRun) << "entering the state starts the run";
    EXPECT_EQ(currentId(), GSManager::GS_LUMORA);

    // This build's bridge gets no client, so the run ends on its first pass.
    EXPECT_EQ(nextFrame(), EFP_ONLINE_CREATED);
    EXPECT_FALSE(g_pLumoraObj->m_isRun);
    EXPECT_EQ(currentId(), GSManager::GS_LUMORA) << "the game was not updated meanwhile";

    EXPECT_EQ(nextFrame(), EFP_FRAME);
    EXPECT_EQ(currentId(), GSManager::GS_MAIN_MENU);
}

TEST_F(OnlineStateRun, ShutDownTakesTheHooksAway)
{
    EXPECT_NE(GSLumora::m_startClient, nullptr);
    EXPECT_NE(GSLumora::m_hasClientEnded, nullptr);
    ProgramShutDown();
    EXPECT_EQ(GSLumora::m_startClient, nullptr);
    EXPECT_EQ(GSLumora::m_hasClientEnded, nullptr);
}

} // namespace
