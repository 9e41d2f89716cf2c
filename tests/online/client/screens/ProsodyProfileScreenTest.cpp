// Saving a new name, e-mail and avatar at once against the stand-in service
// and the chat server: the requests in their order, the saved account and
// the accepted terms under the new name, and the chat signed in again
// before the screen closes.

#include "online/client/screens/SignedInClient.h"

#include "client/app/CLumora.h"
#include "client/screens/LumoraStateProfile.h"

#include "services/chat/LumoraClient.h"

#include <cstdio>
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

} // namespace
