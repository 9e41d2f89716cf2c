// The sign-in screen against the stand-in service: a remembered account
// signing in by itself through the whole chain, and a service falling silent
// in the middle of it.

#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateLogin.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"

#include "online/client/app/TestClient.h"
#include "online/services/KorvoClock.h"
#include "online/services/KorvoStandin.h"

#include "online/client/screens/ClientFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// No chat server listens on 127.0.0.2: the chain ends in a refused chat sign-in.
// The stand-in listens on an address of its own, clear of other tests' stand-ins.
const char SCREEN_CONFIG[] = "GGI: 42\nKorvoURL: http://127.0.0.11/korvo/api.php\nKVPHPVerNo: 1.0\n"
                             "ChatServer: 127.0.0.2\nChatDomian: localhost\nChatRoomDomian: conference.localhost\n";

class StandinLoginScreen : public testing::Test
{
protected:
    StandinLoginScreen() : folder(SCREEN_CONFIG), standin(folder.path(""))
    {
        std::filesystem::create_directory("Lumora_Data");
        LumoraState::m_bAutoLogin = false;
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
    }
    ~StandinLoginScreen() override { g_lmoResourcePath[0] = '\0'; }

    LumoraStateLogin* start()
    {
        client = std::make_unique<test::TestClient>();
        client->Update();
        return static_cast<LumoraStateLogin*>(client->GetCurState());
    }

    // Runs frames, 1 ms apart, until the condition holds (at most 10 s).
    bool frames(const std::function<bool()>& done)
    {
        return test::clientFramesUntil(*client, done, std::chrono::seconds(10));
    }

    // A release on the message closes it: the sign-in page again, with the
    // name and password kept.
    static void closeMessageToTheSignIn(LumoraStateLogin* login)
    {
        lumora::_event release{};
        release.type = lumora::_event::TYPE_RELEASE;
        login->HandleEvent(release);
        EXPECT_EQ(LumoraStateLogin::SUB_SIGN_IN, login->GetSubState());
        EXPECT_STREQ("bob", login->GetUserName());
        EXPECT_STREQ("pw", login->GetPassword());
    }

    test::KorvoServiceFolder folder;
    test::KorvoStandin standin;
    std::unique_ptr<test::TestClient> client;
};

TEST_F(StandinLoginScreen, ARememberedAccountSignsInUntouchedThroughTheTermsAndTheChain)
{
    ASSERT_EQ(1, CLumora::SaveUserInfo(true, "bob", "pw", 0));
    ASSERT_TRUE(standin.start({"--host", "127.0.0.11"}));
    LumoraStateLogin* login = start();
    EXPECT_EQ(LumoraStateLogin::SUB_WAITING, login->GetSubState());
    ASSERT_TRUE(frames([&] { return login->GetSubState() != LumoraStateLogin::SUB_WAITING; }));
    ASSERT_EQ(LumoraStateLogin::SUB_TERMS, login->GetSubState());

    // profile.sav holds the sign-in's time stamp.
    char name[16] = {}, password[16] = {};
    int stamp = 0;
    ASSERT_EQ(1, CLumora::ReadUserInfo(name, sizeof name, password, sizeof password, &stamp));
    EXPECT_STREQ("bob", name);
    EXPECT_STREQ("pw", password);
    EXPECT_EQ(900, stamp);

    login->OnMenuItemClicked(LumoraStateLogin::ID_ACCEPT);
    login->OnMenuItemClicked(LumoraStateLogin::ID_CONTINUE);
    EXPECT_TRUE(login->IsProcess());
    // The chat sign-in is refused: the session is signed out and the message
    // returns to the sign-in page.
    ASSERT_TRUE(frames([&] { return login->GetSubState() == LumoraStateLogin::SUB_MESSAGE; }));
    EXPECT_EQ(LumoraStateLogin::SUB_SIGN_IN, login->GetPrevSubState());
    ASSERT_TRUE(frames([&] { return standin.requestIds().size() == 10; }));
    EXPECT_EQ((std::vector<int>{15, 98, 99, 73, 74, 86, 81, 101, 88, 17}), standin.requestIds());
    EXPECT_TRUE(std::filesystem::exists("Lumora_Data/gcTime_bob"));
}

// No chat server listens when the chain reaches the chat: the page says the
// chat server could not be reached, and the service session the sign-in
// opened is signed out. The message stays until it is closed, also when the
// service refuses the sign-out.
TEST_F(StandinLoginScreen, AChatServerDownAtSignInIsNamedAndTheServiceSessionIsSignedOut)
{
    std::ofstream("Lumora_Data/gcTime_bob") << "3";
    const std::vector<std::string> services[] = {{"--host", "127.0.0.11"},
                                                 {"--host", "127.0.0.11", "--refuse", "17:40"}};
    for (const std::vector<std::string>& service : services) {
        SCOPED_TRACE(service.size() > 2 ? "sign-out refused" : "sign-out answered");
        ASSERT_TRUE(standin.start(service));
        const size_t sent = standin.requests().size();
        LumoraStateLogin* login = start();
        login->SetFields("bob", "pw", "", "");
        login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
        ASSERT_TRUE(frames([&] { return login->GetSubState() == LumoraStateLogin::SUB_MESSAGE; }));
        EXPECT_STREQ(lumora::GetString(LumoraStateLogin::STRING_CHAT_UNREACHABLE, 0),
                     login->GetMessageBox()->GetText());
        EXPECT_STREQ(lumora::GetString(22, 0), login->GetMessageBox()->GetTitle());

        // The sign-out names the session the sign-in opened, and its answer
        // leaves the message on show.
        ASSERT_TRUE(frames([&] {
            const std::vector<int> ids = standin.requestIds(sent);
            return !ids.empty() && ids.back() == 17 && !LumoraState::m_gl_login->IsBusy();
        }));
        // The avatar is fetched on the first visit only.
        const std::vector<int> ids = standin.requestIds(sent);
        ASSERT_GE(ids.size(), 3u);
        EXPECT_EQ((std::vector<int>{15, 88, 17}), (std::vector<int>{ids.front(), ids[ids.size() - 2], ids.back()}));
        EXPECT_EQ(1, std::count(ids.begin(), ids.end(), 17));
        EXPECT_NE(standin.requests().back().find("f|17|i|42|u|77|t|"), std::string::npos)
            << standin.requests().back();
        EXPECT_FALSE(LumoraState::m_gl_login->IsLoggedIn());
        for (int frame = 0; frame < 20; ++frame)
            client->Update();
        EXPECT_EQ(LumoraStateLogin::SUB_MESSAGE, login->GetSubState());

        closeMessageToTheSignIn(login);
    }
}

TEST_F(StandinLoginScreen, ASilentServiceMidChainShowsTheTimeOutAndIgnoresTheLateReply)
{
    test::KorvoClock clock(1000);
    ASSERT_TRUE(standin.start({"--host", "127.0.0.11", "--silent", "74"}));
    LumoraStateLogin* login = start();
    // The terms are cached as accepted, so the chain runs straight on.
    std::ofstream("Lumora_Data/gcTime_bob") << "3";
    login->SetFields("bob", "pw", "", "");
    login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
    ASSERT_TRUE(frames([&] { return standin.requestIds().size() == 4; }));
    EXPECT_EQ((std::vector<int>{15, 99, 73, 74}), standin.requestIds());
    EXPECT_TRUE(login->IsProcess());

    clock.advance(18001);
    ASSERT_TRUE(frames([&] { return login->GetSubState() == LumoraStateLogin::SUB_MESSAGE; }));
    EXPECT_EQ(41, login->GetErrorCode());
    EXPECT_STREQ(lumora::GetString(137, 0), login->GetMessageBox()->GetText());
    EXPECT_STREQ(lumora::GetString(22, 0), login->GetMessageBox()->GetTitle());

    closeMessageToTheSignIn(login);

    // The message counts arriving now change nothing and send nothing.
    login->OnRequestSuccess(74, "x^0^1^2", 7);
    for (int frame = 0; frame < 50; ++frame)
        client->Update();
    EXPECT_EQ(LumoraStateLogin::SUB_SIGN_IN, login->GetSubState());
    EXPECT_EQ(4u, standin.requestIds().size());
}

// A reply whose envelope names another request (a keep-alive's id, or the
// sign-in's own number under "g") does not answer the sign-in: it fails as a
// network error at once, and the page signs in again.
TEST_F(StandinLoginScreen, AReplyNamingAnotherRequestFailsTheSignInAndThePageStaysUsable)
{
    std::ofstream("Lumora_Data/gcTime_bob") << "3";
    for (const char* envelope : {"15:f|16", "15:g|15"}) {
        SCOPED_TRACE(envelope);
        ASSERT_TRUE(standin.start({"--host", "127.0.0.11", "--envelope", envelope}));
        const size_t sent = standin.requestIds().size();
        LumoraStateLogin* login = start();
        login->SetFields("bob", "pw", "", "");
        login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
        ASSERT_TRUE(frames([&] { return login->GetSubState() == LumoraStateLogin::SUB_MESSAGE; }));
        EXPECT_EQ(static_cast<int>(LumoraState::CODE_NETWORK_ERROR), login->GetErrorCode());
        EXPECT_STREQ(lumora::GetString(136, 0), login->GetMessageBox()->GetText());
        EXPECT_FALSE(login->IsProcess());

        lumora::_event release{};
        release.type = lumora::_event::TYPE_RELEASE;
        login->HandleEvent(release);
        EXPECT_EQ(LumoraStateLogin::SUB_SIGN_IN, login->GetSubState());
        login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
        ASSERT_TRUE(frames([&] { return login->GetSubState() == LumoraStateLogin::SUB_MESSAGE; }));
        EXPECT_EQ((std::vector<int>{15, 15}), standin.requestIds(sent));
    }
}

} // namespace
