// The sign-in screen against the stand-in service: a remembered account
// signing in by itself through the whole chain, a service or chat server
// failing or falling silent in the middle of it, and Back while it waits.

#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateLogin.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"

#include "client/app/CLumora.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"
#include "services/korvo/KorvoWebComponent.h"
#include "services/chat/KorvoChat.h"
#include "services/korvo/BackgroundSignOut.h"
#include "services/korvo/KorvoLogin.h"

#include "online/client/app/TestClient.h"
#include "online/services/ChatResolver.h"
#include "online/services/KorvoClock.h"
#include "online/services/KorvoStandin.h"
#include "online/services/SilentServer.h"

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
// A chat server of these tests that takes the connection and says nothing.
const char SILENT_CHAT[] = "127.0.0.14";
const int SIGN_OUT = 17;

class StandinLoginScreen : public testing::Test
{
protected:
    StandinLoginScreen() : folder(SCREEN_CONFIG), standin(folder.path(""))
    {
        std::filesystem::create_directory("Lumora_Data");
        LumoraState::m_bAutoLogin = false;
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
    }
    ~StandinLoginScreen() override
    {
        client.reset();
        lumora::BackgroundSignOut::Drop();
        g_lmoResourcePath[0] = '\0';
    }

    LumoraStateLogin* start()
    {
        client.reset();
        client = std::make_unique<test::TestClient>();
        client->Update();
        return static_cast<LumoraStateLogin*>(client->GetCurState());
    }

    // Runs frames until the condition holds (clientFramesUntil's deadline).
    bool frames(const std::function<bool()>& done)
    {
        return test::clientFramesUntil(*client, done);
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

    // A press and a release on the back button, as a finger gives them.
    void tapBack()
    {
        const lumora::_TouchRect rect =
            client->GetCurState()->GetMenu()->GetItemById(LumoraState::ID_BACK)->GetRect();
        const int x = rect.x + rect.width / 2;
        const int y = rect.y + rect.height / 2;
        ASSERT_GT(rect.width, 0) << "the back button has its picture's size";
        for (bool down : {true, false}) {
            // The bridge hands the client (320 - y, x); the touch pad turns it back.
            client->handleTouch(static_cast<float>(320 - y), static_cast<float>(x), down);
            client->Update();
        }
    }

    // The sign-outs among the requests logged from line `from` on.
    long signOuts(size_t from) const
    {
        const std::vector<int> ids = standin.requestIds(from);
        return std::count(ids.begin(), ids.end(), SIGN_OUT);
    }

    // The sign-out is logged and has ended.
    bool signedOut(size_t from)
    {
        return frames([&] {
            const std::vector<int> ids = standin.requestIds(from);
            return !ids.empty() && ids.back() == SIGN_OUT && lumora::BackgroundSignOut::Pending() == 0;
        });
    }

    // Frames after a tap until the condition holds: the count, or -1 past
    // `limit` frames. The clock stands still meanwhile, so no wait on the
    // network can end.
    int framesUntil(const std::function<bool()>& done, int limit = 20)
    {
        for (int frame = 0; frame <= limit; ++frame) {
            if (done())
                return frame;
            client->Update();
        }
        return -1;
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
        ASSERT_TRUE(signedOut(sent));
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

    // The session the sign-in opened is signed out.
    ASSERT_TRUE(signedOut(0));
    EXPECT_EQ((std::vector<int>{15, 99, 73, 74, 17}), standin.requestIds());
    closeMessageToTheSignIn(login);

    // The message counts arriving now change nothing and send nothing.
    login->OnRequestSuccess(74, "x^0^1^2", 7);
    for (int frame = 0; frame < 50; ++frame)
        client->Update();
    EXPECT_EQ(LumoraStateLogin::SUB_SIGN_IN, login->GetSubState());
    EXPECT_EQ(5u, standin.requestIds().size());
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

// Every step after the service took the sign-in, failing in each way a reply
// can fail, ends the wait with words on the page and the session signed out
// exactly once; the fields stay.
TEST_F(StandinLoginScreen, EveryStepAfterTheSignInFailingAnyWaySignsTheSessionOutOnce)
{
    test::KorvoClock clock(1000);
    // The whole chain as the stand-in serves it: trophies to award, the avatar not cached.
    const std::vector<int> chain = {15, 98, 99, 73, 74, 86, 85, 81, 101, 88};
    ASSERT_TRUE(CLumora::BindTrophyAccount(1001));
    ASSERT_TRUE(CLumora::NotifyTrophy(0));
    const struct {
        const char* how;
        const char* option;
        const char* suffix;
        int code;
    } ways[] = {
        {"garbage", "--garbage", "", LumoraState::CODE_NETWORK_ERROR},
        {"a cut reply", "--cut", "", LumoraState::CODE_NETWORK_ERROR},
        {"an HTTP error", "--status", ":503", LumoraState::CODE_NETWORK_ERROR},
        {"silence", "--silent", "", LumoraState::CODE_TIMEOUT},
        {"half a reply, then silence", "--stall", "", LumoraState::CODE_TIMEOUT},
    };
    for (size_t at = 1; at < chain.size(); ++at) {
        const int step = chain[at];
        for (const auto& way : ways) {
            SCOPED_TRACE(std::to_string(step) + " failing by " + way.how);
            std::filesystem::remove("Lumora_Data/s12-10@20.png");
            std::filesystem::remove("Lumora_Data/gcTime_bob");
            // The terms are asked for only when the accepted ones are not cached.
            if (step != 98)
                std::ofstream("Lumora_Data/gcTime_bob") << "3";
            ASSERT_TRUE(standin.start({"--host", "127.0.0.11", way.option, std::to_string(step) + way.suffix}));
            const size_t sent = standin.requests().size();
            // Each sign-in starts from a page that does not sign in by itself.
            ASSERT_EQ(1, CLumora::SaveUserInfo(false, "", "", 0));
            LumoraStateLogin* login = start();
            login->SetFields("bob", "pw", "", "");
            login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
            if (way.code == LumoraState::CODE_TIMEOUT) {
                ASSERT_TRUE(frames([&] {
                    const std::vector<int> ids = standin.requestIds(sent);
                    return !ids.empty() && ids.back() == step;
                }));
                clock.advance(lumora::KorvoWebComponent::REQUEST_TIMEOUT_MS + 1);
            }
            ASSERT_TRUE(frames([&] { return login->GetSubState() == LumoraStateLogin::SUB_MESSAGE; }));
            EXPECT_EQ(way.code, login->GetErrorCode());
            EXPECT_STREQ(LumoraState::GetErrorString(way.code), login->GetMessageBox()->GetText());
            EXPECT_STRNE("", login->GetMessageBox()->GetText());

            ASSERT_TRUE(signedOut(sent));
            std::vector<int> expected;
            for (size_t i = 0; i <= at; ++i)
                if (chain[i] != 98 || step == 98)
                    expected.push_back(chain[i]);
            expected.push_back(SIGN_OUT);
            EXPECT_EQ(expected, standin.requestIds(sent));
            EXPECT_FALSE(LumoraState::m_gl_login->IsLoggedIn());
            // The sign-out's answer leaves the message as it is.
            for (int frame = 0; frame < 5; ++frame)
                client->Update();
            EXPECT_EQ(LumoraStateLogin::SUB_MESSAGE, login->GetSubState());
            closeMessageToTheSignIn(login);
            EXPECT_EQ(1, signOuts(sent));
        }
    }
}

// A chat server that takes the connection and says nothing, or only the
// start of its stream, holds the sign-in no longer than a service request
// may: then the page says the chat server could not be reached, the session
// is signed out once and the fields stay.
TEST_F(StandinLoginScreen, AChatServerThatNeverAnswersIsGivenUpInTimeAndTheSessionSignedOutOnce)
{
    test::KorvoClock clock(1000);
    std::ofstream("Lumora_Data/gcTime_bob") << "3";
    ASSERT_TRUE(standin.start({"--host", "127.0.0.11"}));
    for (const char* opening : {"", "<?xml version='1.0'?><stream:stream xmlns='jabber:cli"}) {
        SCOPED_TRACE(opening[0] ? "half an opening" : "silent");
        test::SilentServer chat(SILENT_CHAT, lumora::KorvoChat::CHAT_PORT, opening);
        ASSERT_TRUE(chat.listening());
        const size_t sent = standin.requests().size();
        ASSERT_EQ(1, CLumora::SaveUserInfo(false, "", "", 0));
        LumoraStateLogin* login = start();
        LumoraState::m_gl_chat->SetServer(SILENT_CHAT);
        login->SetFields("bob", "pw", "", "");
        login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
        ASSERT_TRUE(frames([&] { return chat.accepted() == 1; })) << "the chain reaches the chat";
        test::clientFramesUntil(*client, [] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(LumoraStateLogin::SUB_WAITING, login->GetSubState());

        clock.advance(lumora::KorvoChat::SIGN_IN_TIMEOUT_MS + 1);
        ASSERT_TRUE(frames([&] { return login->GetSubState() == LumoraStateLogin::SUB_MESSAGE; }));
        EXPECT_STREQ(lumora::GetString(LumoraStateLogin::STRING_CHAT_UNREACHABLE, 0),
                     login->GetMessageBox()->GetText());
        EXPECT_STREQ(lumora::GetString(22, 0), login->GetMessageBox()->GetTitle());
        ASSERT_TRUE(signedOut(sent));
        EXPECT_EQ(1, signOuts(sent));
        EXPECT_EQ(88, standin.requestIds(sent).end()[-2]);
        EXPECT_TRUE(test::SilentServer::waitFor([&] { return chat.closedByPeer() == 1; }));
        closeMessageToTheSignIn(login);
    }
}

// A chat host whose name server never answers holds no frame: while its
// name is looked up the frames follow one another at the pace of their own
// work. At the sign-in's time the page says the chat server could not be
// reached and the session is signed out once; Back during the lookup leaves
// the client at once, the session signed out once too.
TEST_F(StandinLoginScreen, AChatNameNeverLookedUpHoldsNoFrameAndEndsAtTheDeadlineOrOnBack)
{
    using Clock = std::chrono::steady_clock;
    test::KorvoClock clock(1000);
    std::ofstream("Lumora_Data/gcTime_bob") << "3";
    ASSERT_TRUE(standin.start({"--host", "127.0.0.11"}));
    test::ChatResolver resolver;
    resolver.neverAnswer("chat.unanswered");
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "Back" : "the sign-in's time");
        const size_t sent = standin.requests().size();
        ASSERT_EQ(1, CLumora::SaveUserInfo(false, "", "", 0));
        LumoraStateLogin* login = start();
        LumoraState::m_gl_chat->SetServer("chat.unanswered");
        login->SetFields("bob", "pw", "", "");
        login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
        ASSERT_TRUE(frames([&] { return resolver.waiting() == 1; })) << "the chain reaches the chat";

        // A frame waiting for the name would wait until the lookup is
        // released; the limit only has to be far above a frame's work.
        const int framesCounted = 200;
        Clock::duration longest{};
        for (int frame = 0; frame < framesCounted; ++frame) {
            const Clock::time_point begun = Clock::now();
            client->Update();
            longest = std::max(longest, Clock::now() - begun);
            // One frame that waited is enough to tell.
            if (longest >= std::chrono::seconds(1))
                break;
        }
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 1000);
        EXPECT_EQ(1, resolver.waiting());
        EXPECT_EQ(LumoraStateLogin::SUB_WAITING, login->GetSubState());

        if (back) {
            ASSERT_NO_FATAL_FAILURE(tapBack());
            ASSERT_TRUE(frames([&] { return client->IsTerminated(); })) << "Back leaves the client";
            // The sign-out goes on behind, after the client has left.
            ASSERT_TRUE(signedOut(sent));
        } else {
            clock.advance(lumora::KorvoChat::SIGN_IN_TIMEOUT_MS + 1);
            ASSERT_TRUE(frames([&] { return login->GetSubState() == LumoraStateLogin::SUB_MESSAGE; }));
            EXPECT_STREQ(lumora::GetString(LumoraStateLogin::STRING_CHAT_UNREACHABLE, 0),
                         login->GetMessageBox()->GetText());
            ASSERT_TRUE(signedOut(sent));
            closeMessageToTheSignIn(login);
        }
        EXPECT_EQ(1, signOuts(sent));
        EXPECT_EQ(88, standin.requestIds(sent).end()[-2]);
        resolver.release();
        ASSERT_TRUE(resolver.endedThreads());
    }
}

// Back works while the page waits, on the sign-in's own request, a step of
// the chain, the chat, or a new account, with the service silent on the
// sign-out too: the page goes at once where Back goes from the page beneath
// (from the sign-in page out of the client), and a session the service took
// is signed out once, in the background, until the request's time-out.
TEST_F(StandinLoginScreen, BackWhileWaitingLeavesAtOnceAndTheSessionIsSignedOutOnceBehind)
{
    test::KorvoClock clock(1000);
    std::ofstream("Lumora_Data/gcTime_bob") << "3";
    test::SilentServer chat(SILENT_CHAT, lumora::KorvoChat::CHAT_PORT);
    ASSERT_TRUE(chat.listening());
    const struct {
        const char* waitingFor;
        std::vector<std::string> service;
        // The request the page waits for; 0 for the chat.
        int request;
        bool newAccount;
        bool sessionOpen;
    } cases[] = {
        {"the sign-in", {"--silent", "15"}, 15, false, false},
        {"a step of the chain", {"--silent", "74"}, 74, false, true},
        {"the chat", {}, 0, false, true},
        {"a new account", {"--silent", "11"}, 11, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waitingFor);
        std::vector<std::string> service = {"--host", "127.0.0.11", "--silent", "17"};
        service.insert(service.end(), c.service.begin(), c.service.end());
        ASSERT_TRUE(standin.start(service));
        const size_t sent = standin.requests().size();
        const int chatsBefore = chat.accepted();
        ASSERT_EQ(1, CLumora::SaveUserInfo(false, "", "", 0));
        LumoraStateLogin* login = start();
        LumoraState::m_gl_chat->SetServer(SILENT_CHAT);
        if (c.newAccount) {
            login->OnMenuItemClicked(LumoraStateLogin::ID_CREATE_PAGE);
            ASSERT_TRUE(frames([&] { return login->GetSubState() == LumoraStateLogin::SUB_TERMS; }));
            login->OnMenuItemClicked(LumoraStateLogin::ID_ACCEPT);
            login->OnMenuItemClicked(LumoraStateLogin::ID_CONTINUE);
            ASSERT_EQ(LumoraStateLogin::SUB_CREATE, login->GetSubState());
            login->SetFields("newbie", "pw", "pw", "new@example.com");
            login->OnMenuItemClicked(LumoraStateLogin::ID_CREATE);
        } else {
            login->SetFields("bob", "pw", "", "");
            login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
        }
        ASSERT_TRUE(frames([&] {
            const std::vector<int> ids = standin.requestIds(sent);
            return c.request ? !ids.empty() && ids.back() == c.request : chat.accepted() > chatsBefore;
        }));
        ASSERT_EQ(LumoraStateLogin::SUB_WAITING, login->GetSubState());

        ASSERT_NO_FATAL_FAILURE(tapBack());
        // The tap's click comes as the menu's press has lasted its frames.
        const int leaveWithin = LumoraMenu::PRESS_FRAMES + 2;
        if (c.newAccount) {
            const int frames = framesUntil([&] { return login->GetSubState() == LumoraStateLogin::SUB_SIGN_IN; });
            ASSERT_GE(frames, 0) << "Back leaves the wait";
            EXPECT_LE(frames, leaveWithin);
            EXPECT_FALSE(login->IsProcess());
            EXPECT_FALSE(client->IsTerminated());
        } else {
            const int frames = framesUntil([&] { return client->IsTerminated(); });
            ASSERT_GE(frames, 0) << "Back leaves the client";
            EXPECT_LE(frames, leaveWithin);
        }
        if (c.sessionOpen) {
            // The sign-out goes out on the frames that follow, the client's
            // own or the game's, and waits for its answer there.
            ASSERT_TRUE(frames([&] { return signOuts(sent) == 1; })) << "the session is signed out";
            EXPECT_EQ(1, lumora::BackgroundSignOut::Pending());
            EXPECT_NE(standin.requests().back().find("f|17|i|42|u|77|t|"), std::string::npos)
                << standin.requests().back();
            clock.advance(lumora::KorvoWebComponent::REQUEST_TIMEOUT_MS + 1);
            client->Update();
            EXPECT_EQ(0, lumora::BackgroundSignOut::Pending()) << "its time-out ends it";
        }
        for (int frame = 0; frame < 5; ++frame)
            client->Update();
        EXPECT_EQ(c.sessionOpen ? 1 : 0, signOuts(sent));
        if (!c.request) {
            EXPECT_TRUE(test::SilentServer::waitFor([&] { return chat.closedByPeer() == chatsBefore + 1; }))
                << "the chat's connection is closed";
        }
    }
}

// The player leaves during the sign-in and comes back at once: the new
// sign-in goes its way while the old session's sign-out is still unanswered,
// and that answer, when it comes, touches the new session in nothing.
TEST_F(StandinLoginScreen, ASignInAtOnceAfterBackIsNotMixedUpWithTheOldSignOut)
{
    test::KorvoClock clock(1000);
    std::ofstream("Lumora_Data/gcTime_bob") << "3";
    test::SilentServer chat(SILENT_CHAT, lumora::KorvoChat::CHAT_PORT);
    ASSERT_TRUE(chat.listening());
    const std::string answer = folder.path("answer-17");
    ASSERT_TRUE(standin.start({"--host", "127.0.0.11", "--hold", "17:" + answer}));
    ASSERT_EQ(1, CLumora::SaveUserInfo(false, "", "", 0));

    LumoraStateLogin* login = start();
    LumoraState::m_gl_chat->SetServer(SILENT_CHAT);
    login->SetFields("bob", "pw", "", "");
    login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
    ASSERT_TRUE(frames([&] { return chat.accepted() == 1; })) << "the first sign-in reaches the chat";
    ASSERT_NO_FATAL_FAILURE(tapBack());
    ASSERT_GE(framesUntil([&] { return client->IsTerminated(); }), 0);
    ASSERT_TRUE(frames([&] { return signOuts(0) == 1; }));

    // In again, while the service holds the sign-out's answer.
    const size_t again = standin.requests().size();
    login = start();
    LumoraState::m_gl_chat->SetServer(SILENT_CHAT);
    login->SetFields("bob", "pw", "", "");
    login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
    ASSERT_TRUE(frames([&] { return chat.accepted() == 2; })) << "the second sign-in reaches the chat";
    EXPECT_EQ(1, lumora::BackgroundSignOut::Pending());
    EXPECT_EQ(0, signOuts(again));

    std::ofstream(answer) << "now";
    ASSERT_TRUE(frames([] { return lumora::BackgroundSignOut::Pending() == 0; })) << "the old sign-out is answered";
    for (int frame = 0; frame < 5; ++frame)
        client->Update();
    EXPECT_EQ(LumoraStateLogin::SUB_WAITING, login->GetSubState()) << "the new sign-in still waits for its chat";
    EXPECT_TRUE(LumoraState::m_gl_login->IsLoggedIn()) << "the new session stands";
    EXPECT_FALSE(LumoraState::m_gl_login->IsBusy());
    EXPECT_EQ(1, signOuts(0));
}

} // namespace
