// A whole session signed in through the sign-in page, against the stand-in
// service and the chat server, until the chat server goes away: the
// disconnect screen names the chat, the way back signs the dropped session
// out and keeps the remembered account, and the next session keeps itself
// alive as the first did.

#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateDisconnect.h"
#include "client/screens/LumoraStateLogin.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"

#include "online/client/app/TestClient.h"
#include "online/client/screens/ClientFrames.h"
#include "online/services/KorvoClock.h"
#include "online/services/KorvoStandin.h"
#include "online/services/ProsodyServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The stand-in on an address of this test's own; the chat server on 127.0.0.1.
const char* const STANDIN_HOST = "127.0.0.24";

class ProsodyDrop : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        m_folder.write("oconf.bar", std::string("GGI: 42\nKorvoURL: http://") + STANDIN_HOST +
                                        "/korvo/api.php\nKVPHPVerNo: 1.0\n" + test::ProsodyServer::chatConfig());
        std::filesystem::current_path(m_folder.root());
        std::filesystem::create_directory("Lumora_Data");
        // The terms were accepted before, so the chain runs straight on.
        std::ofstream("Lumora_Data/gcTime_bob") << "3";
        standin = std::make_unique<test::KorvoStandin>(m_folder.path(""));
        ASSERT_TRUE(standin->start({"--host", STANDIN_HOST}));
        server = std::make_unique<test::ProsodyServer>(m_folder.path("prosody"));
        ASSERT_TRUE(server->registered());
        ASSERT_TRUE(server->start());
        LumoraState::m_iKeepFailedCount = 0;
        LumoraState::m_bLoginFromOtherPlace = false;
        LumoraState::m_bAutoLogin = false;
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
    }
    void TearDown() override
    {
        client.reset();
        g_lmoResourcePath[0] = '\0';
        server.reset();
        standin.reset();
        std::filesystem::current_path(m_previous);
    }

    bool frames(const std::function<bool()>& done)
    {
        return test::clientFramesUntil(*client, done);
    }
    int top() const { return client->GetCurState() ? client->GetCurState()->State() : 0; }
    // The ids of the requests the service saw, keep-alives included.
    std::vector<int> ids() const
    {
        std::vector<int> found;
        for (const std::string& line : standin->requests()) {
            const size_t at = line.find("f|");
            int id = 0;
            if (at != std::string::npos && std::sscanf(line.c_str() + at, "f|%d|", &id) == 1)
                found.push_back(id);
        }
        return found;
    }
    // Keep-alives sent after the last sign-in request.
    int keepAlivesOfThisSession() const
    {
        const std::vector<int> all = ids();
        const auto signIn = std::find(all.rbegin(), all.rend(), 15);
        return static_cast<int>(std::count(all.rbegin(), signIn, 16));
    }

    test::KorvoClock clock{100000};
    std::unique_ptr<test::KorvoStandin> standin;
    std::unique_ptr<test::ProsodyServer> server;
    std::unique_ptr<test::TestClient> client;

private:
    test::TempDir m_folder;
    std::filesystem::path m_previous;
};

TEST_F(ProsodyDrop, TheChatServerGoingAwayLeadsBackToARememberedSignInAndANewSessionKeptAlive)
{
    ASSERT_EQ(1, CLumora::SaveUserInfo(true, "bob", "pw", 0));
    client = std::make_unique<test::TestClient>();
    client->Update();
    client->LoadStrings();
    ASSERT_TRUE(frames([&] { return top() == LumoraState::STATE_MENU; })) << "the remembered account signs in";
    ASSERT_TRUE(frames([&] { return keepAlivesOfThisSession() == 1; })) << "the first session keeps itself alive";

    server->stop();
    ASSERT_TRUE(frames([&] { return top() == LumoraState::STATE_DISCONNECT; }));
    auto* shown = static_cast<LumoraStateDisconnect*>(client->GetCurState());
    EXPECT_STREQ(shown->GetMessageBox()->GetText(), "The connection to the chat server was lost.");

    const size_t before = standin->requests().size();
    shown->HandleEvent(test::touchAt(lumora::_event::TYPE_RELEASE, 240, 160));
    ASSERT_EQ(top(), LumoraState::STATE_LOGIN);
    auto* login = static_cast<LumoraStateLogin*>(client->GetCurState());
    EXPECT_EQ(login->GetSubState(), LumoraStateLogin::SUB_SIGN_IN);
    EXPECT_STREQ(login->GetUserName(), "bob");
    EXPECT_STREQ(login->GetPassword(), "pw");
    ASSERT_TRUE(frames([&] { return standin->requests().size() > before; }));
    EXPECT_EQ(ids().back(), 17) << "the dropped session is signed out";
    EXPECT_EQ(LumoraState::m_iKeepFailedCount, 0) << "the next session counts its failures afresh";

    ASSERT_TRUE(server->start());
    login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
    ASSERT_TRUE(frames([&] { return top() == LumoraState::STATE_MENU; })) << "the second sign-in";
    // On the driven clock no time has passed since the first session's
    // keep-alive: the second session starts its own all the same.
    ASSERT_TRUE(frames([&] { return keepAlivesOfThisSession() == 1; })) << "the second session keeps itself alive";

    // A second drop is shown like the first, keep-alive answered or not.
    server->stop();
    ASSERT_TRUE(frames([&] { return top() == LumoraState::STATE_DISCONNECT; }));
}

} // namespace
