// Keep-alives against the stand-in service: three refused in a row bring up
// one disconnect screen over the screen on top, and a keep-alive that gets
// through in between starts the count again.

#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateDisconnect.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"

#include "online/client/app/TestClient.h"
#include "online/services/KorvoClock.h"
#include "online/services/KorvoStandin.h"

#include "services/korvo/KorvoLogin.h"

#include "online/client/screens/ClientFrames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

using test::LoggedScreen;
using test::ScreenLog;
using test::TestClient;

const int kKeepAliveInterval = 50000;
// A loopback address of this test's own, beside any service on 127.0.0.1.
const char* const kDisconnectHost = "127.0.0.31";

class StandinDisconnect : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both values are static and outlive a test; a count left over would bring the disconnect
        // screen too early.
        LumoraState::m_iKeepFailedCount = 0;
        LumoraState::m_bLoginFromOtherPlace = false;
        client->Update();
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        client->LoadStrings();
        g_lmoResourcePath[0] = '\0';
        menu = new LoggedScreen(client.get(), log, "menu", LumoraState::STATE_MENU);
        client->PushLumoraState(menu);
    }
    void TearDown() override { client.reset(); }

    // Client frames until `done` holds, 5 s of real time at most.
    bool framesUntil(const std::function<bool()>& done)
    {
        return test::clientFramesUntil(*client, done);
    }

    // The next keep-alive falls due and its answer arrives.
    bool keepAliveAnswered()
    {
        clock.advance(kKeepAliveInterval + 1);
        // Read before the next client frame runs, so the keep-alive that has just fallen due is
        // sure to be logged after it. The wait needs both conditions: the component is also idle
        // before it sends, and the request is logged before its answer has been taken in.
        const size_t before = standin.requests().size();
        return framesUntil([&] {
            return standin.requests().size() > before && !LumoraState::m_gl_login->IsBusy();
        });
    }

    test::KorvoServiceFolder folder{std::string("GGI: 42\nKorvoURL: http://") + kDisconnectHost +
                                    "/korvo/api.php\nKVPHPVerNo: 1.0\n"};
    test::KorvoStandin standin{folder.path(".")};
    test::KorvoClock clock{100000};
    ScreenLog log;
    std::unique_ptr<TestClient> client = std::make_unique<TestClient>();
    LoggedScreen* menu = nullptr;
};

TEST_F(StandinDisconnect, ThreeRefusedKeepAlivesBringUpOneDisconnectScreenAndASuccessResets)
{
    lumora::KorvoLogin* login = LumoraState::m_gl_login;
    ASSERT_NE(login, nullptr);
    // The login is marked as signed in directly, without a login exchange, so the service is first
    // needed for the keep-alives.
    login->SetUID("77");
    login->SetLoggedIn(true);

    ASSERT_TRUE(standin.start({"--host", kDisconnectHost, "--refuse", "16"}));
    ASSERT_TRUE(keepAliveAnswered());
    ASSERT_TRUE(keepAliveAnswered());
    EXPECT_EQ(LumoraState::m_iKeepFailedCount, 2);

    // The host stays the same, so the client carries on with the address it has and only the
    // answers change.
    ASSERT_TRUE(standin.start({"--host", kDisconnectHost}));
    ASSERT_TRUE(keepAliveAnswered());
    EXPECT_EQ(LumoraState::m_iKeepFailedCount, 0) << "a keep-alive that got through starts the count again";

    ASSERT_TRUE(standin.start({"--host", kDisconnectHost, "--refuse", "16"}));
    ASSERT_TRUE(keepAliveAnswered());
    ASSERT_TRUE(keepAliveAnswered());
    // Four keep-alives have been refused by now, but only two since the success. Without the reset
    // the third in total would have brought up the screen already.
    EXPECT_EQ(client->GetPendingDisconnect(), nullptr);
    EXPECT_EQ(client->GetCurState(), menu);
    ASSERT_TRUE(keepAliveAnswered());

    ASSERT_TRUE(framesUntil([&] { return client->GetCurState()->State() == LumoraState::STATE_DISCONNECT; }));
    // The cast relies on the state just checked; the assertion above ends the test if another
    // screen is on top.
    auto* shown = static_cast<LumoraStateDisconnect*>(client->GetCurState());
    EXPECT_EQ(shown->GetCovered(), menu);
    EXPECT_EQ(std::string(shown->GetMessageBox()->GetText()), lumora::GetString(174, 0));
    // Further frames give a second disconnect screen the chance to appear, which would raise the
    // stack top.
    for (int frame = 0; frame < 5; ++frame)
        client->Update();
    EXPECT_EQ(client->GetStackTop(), 3) << "one disconnect screen";
}

} // namespace
