#pragma once

// A client signed in as bob for the screens' tests: the stand-in service on
// 127.0.0.1:80 and prosody on 127.0.0.1:5222, both from a fresh folder that
// is the working folder, the generated texts loaded, the services told who
// bob is, and bob's chat signed in. Carol and dave take part through chat
// facades of their own on the same server. Suites using it are named
// Prosody*, which takes both ports' locks.

#include "online/client/app/TestClient.h"
#include "online/services/chat/ChatTestSupport.h"
#include "online/services/KorvoStandin.h"

#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraState.h"
#include "client/text/StringManager.h"

#include "services/chat/KorvoChat.h"
#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace test {

// What follows a room's name in its address on the conference service.
inline const std::string DOMAIN = "@conference.localhost";

class SignedInClient : public ::testing::Test
{
protected:
    // bob in the stand-in's store.
    static constexpr const char* BOB_UID = "77";
    // An address of these tests' own: they take turns on the chat server's port only.
    static constexpr const char* STANDIN_HOST = "127.0.0.21";

    void SetUp() override
    {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        m_previousFolder = here;
        m_folder.write("oconf.bar", std::string("GGI: 42\nKorvoURL: http://") + STANDIN_HOST +
                                        "/korvo/api.php\nKVPHPVerNo: 1.0\n" + ProsodyServer::chatConfig());
        ASSERT_EQ(chdir(m_folder.root().c_str()), 0);
        std::filesystem::create_directory("Lumora_Data");
        standin = std::make_unique<KorvoStandin>(m_folder.path(""));
        ASSERT_TRUE(standin->start({"--host", STANDIN_HOST})) << "the stand-in service did not come up";
        server = std::make_unique<ProsodyServer>(m_folder.path("prosody"));
        ASSERT_TRUE(server->registered()) << "prosodyctl could not register the users";
        ASSERT_TRUE(server->start()) << "prosody did not come up on 127.0.0.1:5222";

        LumoraState::m_iKeepFailedCount = 0;
        LumoraState::m_bLoginFromOtherPlace = false;
        client = std::make_unique<TestClient>();
        client->FirstFrameWithPacks();
        ASSERT_STRNE(text(204), "?") << "the generated string tables are read";

        // What the sign-in chain leaves behind: the user id everywhere, the
        // profile and the chat signed in.
        test::serviceSignedInAsBob(BOB_UID);
        // The session stands once the chat reports it, as the sign-in page
        // waits for it.
        RecordingObserver signIn;
        LumoraState::m_gl_chat->RegisterChatObserver(&signIn);
        ASSERT_EQ(LumoraState::m_gl_chat->Login("bob", ProsodyServer::PASSWORD), 1);
        ASSERT_TRUE(frames({}, [&] { return signIn.calls == std::vector<std::string>{"ChatConnected"}; }))
            << "bob's chat did not sign in";
        client->GetCurState()->RegisterOnlineObject();
    }

    void TearDown() override
    {
        client.reset();
        server.reset();
        standin.reset();
        if (!m_previousFolder.empty()) {
            EXPECT_EQ(chdir(m_previousFolder.c_str()), 0);
        }
    }

    // bob's profile asked for again, as the sign-in chain does, and its reply
    // taken: the sign-in above already set his number, so only the finished
    // request shows that no late one of it will mix with a test's own.
    void fetchProfile()
    {
        LumoraState::m_gl_user->RegisterObserver(nullptr);
        ASSERT_EQ(LumoraState::m_gl_user->sendGetUserInfo(nullptr), 1);
        ASSERT_TRUE(frames({}, [] { return !LumoraState::m_gl_user->IsBusy(); }));
        ASSERT_EQ(LumoraState::m_gl_user->getTotalTrophy(), 5) << "the stand-in's reply about bob";
    }

    // Client frames, with the other players' facades updated in between,
    // until done holds; false past a deadline of real time (the servers'
    // pace), generous for a busy machine. The sleep is how often it looks.
    bool frames(const std::vector<ChatUser*>& others, const std::function<bool()>& done, int ms = 30000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            client->Update();
            for (ChatUser* other : others)
                other->chat.Update();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Client frames until the chat server has answered a ping of bob's
    // chat and then of each facade, twice round: whatever it sent them
    // before has then arrived. Tests that show nothing (more) comes settle
    // so instead of waiting a time.
    bool settled(const std::vector<ChatUser*>& others = {})
    {
        for (int round = 0; round < 2; ++round) {
            const int answered = m_pings.count;
            LumoraState::m_gl_chat->GetClient()->xmppPing(gloox::JID(ProsodyServer::DOMAIN), &m_pings);
            if (!frames(others, [&] { return m_pings.count > answered; }))
                return false;
            for (ChatUser* other : others) {
                const int before = other->pings.count;
                other->chat.GetClient()->xmppPing(gloox::JID(ProsodyServer::DOMAIN), &other->pings);
                if (!frames(others, [&] { return other->pings.count > before; }))
                    return false;
            }
        }
        return true;
    }

    void signIn(ChatUser& user, const char* name)
    {
        ASSERT_EQ(user.chat.Login(name, ProsodyServer::PASSWORD), 1);
        ASSERT_TRUE(frames({&user}, [&] { return user.saw("ChatConnected"); })) << name << " did not sign in";
    }

    // The frame's touch at a point of the landscape screen.
    void touch(float x, float y, bool down)
    {
        // The bridge hands the client (320 - y, x); the touch pad turns it back.
        client->handleTouch(320 - y, x, down);
        client->Update();
    }

    static const char* text(int id) { return lumora::GetString(id, 0); }

    // Whether the stand-in's log holds a request starting with the text.
    bool requested(const std::string& start) const
    {
        for (const std::string& line : standin->requests())
            if (line.find(" " + start) != std::string::npos)
                return true;
        return false;
    }

    KorvoClock clock{1000};
    std::unique_ptr<KorvoStandin> standin;
    std::unique_ptr<ProsodyServer> server;
    // Outlives the client's chat, which may hold it for a ping unanswered.
    PingAnswers m_pings;
    std::unique_ptr<TestClient> client;

private:
    TempDir m_folder;
    std::string m_previousFolder;
};

} // namespace test
