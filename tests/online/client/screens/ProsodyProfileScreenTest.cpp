// Saving a new name, e-mail and avatar at once against the stand-in service
// and the chat server: the requests in their order, the saved account and
// the accepted terms under the new name, and the chat signed in again
// before the screen closes.

#include "online/client/screens/SignedInClient.h"

#include "client/app/CLumora.h"
#include "client/screens/LumoraStateProfile.h"

#include "services/chat/LumoraClient.h"

#include "online/services/SilentServer.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class ProsodyProfileScreen : public test::SignedInClient
{
protected:
    void SetUp() override
    {
        test::SignedInClient::SetUp();
        if (HasFatalFailure())
            return;
        fetchProfile();
        if (HasFatalFailure())
            return;
        LumoraState::m_gl_user->setPassword(test::ProsodyServer::PASSWORD);
        LumoraState::m_bAutoLogin = true;
        ASSERT_EQ(CLumora::SaveUserInfo(true, "bob", test::ProsodyServer::PASSWORD, 900), 1);
        std::ofstream("Lumora_Data/gcTime_bob") << "37";
        menu = new test::LoggedScreen(client.get(), log, "menu", LumoraState::STATE_MENU);
        client->PushLumoraState(menu);
        client->Update();
    }

    static std::string cached(const char* name)
    {
        std::ifstream in(std::string("Lumora_Data/") + name, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return in ? content.str() : "<missing>";
    }

    test::ScreenLog log;
    test::LoggedScreen* menu = nullptr;
};

TEST_F(ProsodyProfileScreen, ANewNameEmailAndAvatarGoOutInOrderAndTheChatSignsInAgainUnderTheNewName)
{
    ASSERT_TRUE(server->registerUser("bobby"));
    auto* profile = new LumoraStateProfile(client.get());
    client->PushLumoraState(profile);
    client->Update();

    // The avatar "3", the list's last.
    profile->OnMenuItemClicked(LumoraStateProfile::ID_AVATAR);
    ASSERT_TRUE(frames({}, [&] {
        return profile->GetView() == LumoraStateProfile::VIEW_AVATARS && profile->GetAvatarPicker().GetLoading() < 0;
    }));
    AvatarPicker& picker = profile->GetAvatarPicker();
    for (int type : {lumora::_event::TYPE_PRESS, lumora::_event::TYPE_RELEASE}) {
        client->Update();
        profile->HandleEvent({0, type, picker.CellX(3) + 20, picker.CellY(3) + 20});
    }
    ASSERT_TRUE(frames({}, [&] { return picker.GetSelection() == 3 && !picker.IsGrowing(); }));
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    std::strcpy(profile->UserNameBuffer(), "bobby");
    std::strcpy(profile->EmailBuffer(), "bobby@example.com");

    const size_t before = standin->requests().size();
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    ASSERT_TRUE(frames({}, [&] { return client->GetCurState() == menu; }, 10000)) << "the screen closes";
    EXPECT_EQ(standin->requestIds(before), (std::vector<int>{14, 82, 71, 81}));
    EXPECT_TRUE(requested("f|14|i|42|u|bob|p|pw|nu|bobby|"));

    // Closed once the chat was back, as bobby.
    EXPECT_TRUE(LumoraState::m_gl_chat->IsConnected());
    ASSERT_NE(LumoraState::m_gl_chat->GetClient(), nullptr);
    EXPECT_EQ(LumoraState::m_gl_chat->GetClient()->jid().username(), "bobby");
    EXPECT_STREQ(LumoraState::m_gl_user->getUserName(), "bobby");
    EXPECT_STREQ(LumoraState::m_gl_user->getAvatarId(), "3");

    // The accepted terms follow the name; the old file keeps its first byte.
    EXPECT_EQ(cached("gcTime_bobby"), "37");
    EXPECT_EQ(cached("gcTime_bob"), "3");
    char name[16] = "";
    char password[16] = "";
    int stamp = 0;
    ASSERT_EQ(CLumora::ReadUserInfo(name, sizeof name, password, sizeof password, &stamp), 1);
    EXPECT_STREQ(name, "bobby");
    EXPECT_STREQ(password, "pw");
    EXPECT_EQ(stamp, 900);
}

// A chat server that takes the sign-in under the new name and says nothing
// holds the saved profile no longer than a sign-in may last: then the lost
// chat is told on the disconnect screen, whose release leads back to the
// sign-in page.
TEST_F(ProsodyProfileScreen, AChatThatNeverAnswersTheNewNameEndsOnTheDisconnectScreen)
{
    const char* const silentChat = "127.0.0.16";
    test::SilentServer silent(silentChat, lumora::KorvoChat::CHAT_PORT);
    ASSERT_TRUE(silent.listening());
    auto* profile = new LumoraStateProfile(client.get());
    client->PushLumoraState(profile);
    client->Update();
    std::strcpy(profile->UserNameBuffer(), "bobby");
    LumoraState::m_gl_chat->SetServer(silentChat);
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    ASSERT_TRUE(frames({}, [&] { return silent.accepted() == 1; })) << "the chat signs in again";
    frames({}, [] { return false; }, 50);
    EXPECT_TRUE(profile->IsProcess());
    EXPECT_EQ(client->GetCurState(), profile);

    clock.advance(lumora::KorvoChat::SIGN_IN_TIMEOUT_MS + 1);
    ASSERT_TRUE(frames({}, [&] { return client->GetCurState()->State() == LumoraState::STATE_DISCONNECT; }));
    EXPECT_TRUE(test::SilentServer::waitFor([&] { return silent.closedByPeer() == 1; }));
    touch(240, 160, true);
    touch(240, 160, false);
    ASSERT_TRUE(frames({}, [&] { return client->GetCurState()->State() == LumoraState::STATE_LOGIN; }));
}

} // namespace
