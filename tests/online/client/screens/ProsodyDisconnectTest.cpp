// The disconnect screen against a real chat server: when the same account
// signs in elsewhere, the server ends the client's stream with a conflict and
// the next frame shows why; a tap returns to the sign-in page.

#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateDisconnect.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"

#include "online/client/app/TestClient.h"
#include "online/services/chat/ChatTestSupport.h"
#include "online/services/RecordingObserver.h"

#include "services/chat/KorvoChat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using test::LoggedScreen;
using test::ScreenLog;
using test::TestClient;

class ProsodyDisconnect : public test::ProsodyChatTest
{
protected:
    void TearDown() override
    {
        // The client's services go before the server.
        client.reset();
        test::ProsodyChatTest::TearDown();
    }

    // Runs client frames, and the other facades, until `done` holds; false
    // past a deadline of real time (the server's pace), generous for a busy
    // machine. The sleep is how often it looks.
    bool framesUntil(const std::vector<test::ChatUser*>& others, const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            client->Update();
            for (test::ChatUser* user : others)
                user->chat.Update();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    ScreenLog log;
    // Outlives the client's chat, which may hold it for a ping unanswered.
    test::PingAnswers pings;
    std::unique_ptr<TestClient> client = std::make_unique<TestClient>();
};

TEST_F(ProsodyDisconnect, SigningInElsewhereShowsItsOwnTextAndATapReturnsToTheSignInPage)
{
    LumoraState::m_iKeepFailedCount = 0;
    LumoraState::m_bLoginFromOtherPlace = false;
    client->FirstFrameWithPacks();
    client->PushLumoraState(new LoggedScreen(client.get(), log, "menu", LumoraState::STATE_MENU));

    lumora::KorvoChat* chat = LumoraState::m_gl_chat;
    ASSERT_NE(chat, nullptr);
    // The session stands once the chat reports it (the roster in, the
    // presence out), as the sign-in page waits for it; the screen hears the
    // chat again afterwards.
    test::RecordingObserver signIn;
    chat->RegisterChatObserver(&signIn);
    ASSERT_EQ(chat->Login("alice", test::ProsodyServer::PASSWORD), 1);
    ASSERT_TRUE(framesUntil({}, [&] { return signIn.calls == std::vector<std::string>{"ChatConnected"}; }))
        << "alice did not sign in";
    client->GetCurState()->RegisterOnlineObject();
    // The session settles before the second one comes: the server has
    // answered a ping sent after the presence.
    chat->GetClient()->xmppPing(gloox::JID(test::ProsodyServer::DOMAIN), &pings);
    ASSERT_TRUE(framesUntil({}, [&] { return pings.count == 1; })) << "the server did not answer a ping";
    test::ChatUser elsewhere;
    ASSERT_EQ(elsewhere.chat.Login("alice", test::ProsodyServer::PASSWORD), 1);
    ASSERT_TRUE(framesUntil({&elsewhere}, [&] {
        return client->GetCurState()->State() == LumoraState::STATE_DISCONNECT;
    })) << "no disconnect screen";
    auto* shown = static_cast<LumoraStateDisconnect*>(client->GetCurState());
    EXPECT_EQ(std::string(shown->GetMessageBox()->GetText()), lumora::GetString(242, 0));
    EXPECT_NE(std::string(lumora::GetString(242, 0)), lumora::GetString(174, 0));

    lumora::_event release{};
    release.type = lumora::_event::TYPE_RELEASE;
    shown->HandleEvent(release);
    EXPECT_EQ(client->GetCurState()->State(), LumoraState::STATE_LOGIN);
    EXPECT_FALSE(chat->IsConnected());
    client->Update();
    EXPECT_EQ(client->GetStackTop(), 1);
}

} // namespace
