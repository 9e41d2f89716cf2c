// The online client's state: it starts the client through the application's
// hooks and goes back to the main menu once the client has ended.

#include "states/GSLumora.h"

#include "common/base/SafeDelete.h"

#include "game/states/StateCallLog.h"

#include <gtest/gtest.h>

namespace {

// Plays the application's side of the two hooks. A start is counted only when it succeeds, so
// starts stays 0 while present is false.
struct Bridge
{
    static bool present;
    static int starts;
    static bool ended;

    static bool start()
    {
        if (present)
            ++starts;
        return present;
    }
    static bool hasEnded() { return ended; }
};

bool Bridge::present = true;
int Bridge::starts = 0;
bool Bridge::ended = false;

class GSLumoraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fields are static and outlive a test, so each test sets them again.
        Bridge::present = true;
        Bridge::starts = 0;
        Bridge::ended = false;
        GSLumora::m_startClient = Bridge::start;
        GSLumora::m_hasClientEnded = Bridge::hasEnded;
        Manager = new test::LoggingManager(Script);
    }

    void TearDown() override
    {
        // Deletes the manager made in SetUp through the singleton pointer, and with it the states
        // it still holds, before the hooks are taken away.
        SAFE_DELETE(GSManager::Instance());
        GSLumora::m_startClient = nullptr;
        GSLumora::m_hasClientEnded = nullptr;
    }

    // The online state as the current state.
    GSLumora* enterOnline()
    {
        // The manager owns the state once it is pushed; the caller must not delete it.
        GSLumora* online = new GSLumora();
        Manager->PushGameState(online);
        return online;
    }

    int currentId() const { return static_cast<int>(Manager->GetCurrentState()->GetStateId()); }

    test::StateScript Script;
    GSManager* Manager = nullptr;
};

TEST_F(GSLumoraTest, StartsTheClientAndReturnsToTheMainMenuOnceItEnded)
{
    enterOnline();
    // Entering the state is what starts the client: the count is 1 before the first Update.
    EXPECT_EQ(Bridge::starts, 1);
    Manager->Update();
    EXPECT_EQ(currentId(), GSManager::GS_LUMORA) << "the client still runs";
    Bridge::ended = true;
    Manager->Update();
    EXPECT_EQ(currentId(), GSManager::GS_MAIN_MENU);
    EXPECT_EQ(Manager->GetStackSize(), 1u);
    EXPECT_EQ(Bridge::starts, 1);
}

TEST_F(GSLumoraTest, WithoutABridgeItStaysAndTouchesNothing)
{
    // The client counts as ended in both cases, so a state that went by that hook alone would
    // leave for the main menu.
    const struct
    {
        const char* name;
        bool present;
        bool hooks;
    } cases[] = {{"no bridge", false, true}, {"no hooks", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bridge::present = c.present;
        Bridge::ended = true;
        if (!c.hooks) {
            // The hooks stay null for the rest of the loop, so this case has to come last.
            GSLumora::m_startClient = nullptr;
            GSLumora::m_hasClientEnded = nullptr;
        }
        enterOnline();
        Manager->Update();
        EXPECT_EQ(currentId(), GSManager::GS_LUMORA);
        EXPECT_EQ(Bridge::starts, 0);
        Manager->PopGameState();
    }
}

} // namespace
