// The chat screen's handling of what other players send, without a server:
// their colours and names come as they are typed elsewhere.

#include "online/client/app/TestClient.h"

#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateChat.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"

#include "services/chat/KorvoChatRoom.h"
#include "services/korvo/KorvoUser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const BOBS_ROOM = "1-bob@conference.localhost";

class ChatScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        client.Update();
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        client.LoadStrings();
        g_lmoResourcePath[0] = '\0';
        ASSERT_STRNE(lumora::GetString(202, 0), "?") << "the generated string tables are read";
        LumoraState::m_gl_user->RegisterObserver(nullptr);
        const std::string profile = "f|81|r|s|x|1001|x|bob";
        LumoraState::m_gl_user->TakeReply(profile.c_str(), static_cast<int>(profile.size()));
        // A room without a chat connection keeps its participants only.
        chat = new LumoraStateChat(&client, new lumora::KorvoChatRoom(nullptr, BOBS_ROOM, "1-bob", "bob"));
        client.PushLumoraState(chat);
        for (const char* nick : {"bob", "carol", "dave"})
            chat->OnChatRoomPresence(BOBS_ROOM, nick, 1);
    }

    test::TestClient client;
    LumoraStateChat* chat = nullptr;
};

TEST_F(ChatScreen, AStrangersLongNameIsCutForTheFriendRequest)
{
    const std::string name = "averyveryverylongname";
    chat->OnChatRoomPresence(BOBS_ROOM, name.c_str(), 1);
    chat->OnChatRoomMessage(BOBS_ROOM, name.c_str(), "\\9\\hi");
    const LumoraStateChat::MsgRecord& line = chat->Tabs().CurrentInfo()->lines.back();
    EXPECT_EQ(line.text, "hi");
    EXPECT_EQ(line.colour, 0) << "a colour outside the eight shows colour 0";

    int y = 64;
    while (y <= 241 && chat->GetPosTalker(y) != name)
        ++y;
    ASSERT_LE(y, 241);
    lumora::_event press{};
    press.type = lumora::_event::TYPE_PRESS;
    press.x = 400;
    press.y = y;
    chat->HandleEvent(press);
    ASSERT_EQ(chat->GetView(), LumoraStateChat::VIEW_CONFIRM_FRIEND);
    EXPECT_STREQ(chat->GetAddFriendName(), name.substr(0, 15).c_str());
    char question[256];
    std::snprintf(question, sizeof question, lumora::GetString(202, 0), name.substr(0, 15).c_str());
    EXPECT_STREQ(chat->GetMessageBox()->GetText(), question);
}

TEST_F(ChatScreen, OwnLinesAndNoticesNameNoTalker)
{
    chat->OnChatRoomMessage(BOBS_ROOM, "bob", "\\1\\mine");
    chat->OnChatRoomMessage(BOBS_ROOM, "", "\\1\\nobody");
    for (int y = 0; y < 320; ++y) {
        const std::string talker = chat->GetPosTalker(y);
        EXPECT_TRUE(talker.empty()) << y << ": " << talker;
    }
    EXPECT_EQ(chat->Tabs().CurrentInfo()->lines.back().text, "mine") << "a line without a talker is not kept";
}

// A room that refuses the player ends the screen's wait at once with the
// refusal, says so in the room's lines, and the screen goes on: the message
// goes with a release, and exit asks and leaves.
TEST_F(ChatScreen, ARefusedJoinEndsTheWaitWithAMessageAndExitStillWorks)
{
    const char* const closed = "2-bob@conference.localhost";
    chat->AddChatRoom(new lumora::KorvoChatRoom(nullptr, closed, "2-bob", "bob"));
    ASSERT_EQ(chat->GetView(), LumoraStateChat::VIEW_WAIT);
    // A refusal for a room the screen does not show changes nothing.
    chat->OnChatRoomJoinRefused("9-eve@conference.localhost", 7);
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_WAIT);

    chat->OnChatRoomJoinRefused(closed, 17);
    ASSERT_EQ(chat->GetView(), LumoraStateChat::VIEW_MESSAGE);
    char expected[256];
    std::snprintf(expected, sizeof expected, lumora::GetString(162, 0), 17);
    EXPECT_STREQ(chat->GetMessageBox()->GetText(), expected);
    EXPECT_EQ(chat->Tabs().CurrentInfo()->lines.back().text, expected);

    lumora::_event release{};
    release.type = lumora::_event::TYPE_RELEASE;
    chat->HandleEvent(release);
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_CHAT);
    chat->OnMenuItemClicked(LumoraStateChat::ID_EXIT);
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_CONFIRM_EXIT);
    const int below = client.GetStackTop();
    chat->OnMenuItemClicked(LumoraStateChat::ID_YES);
    EXPECT_EQ(client.GetStackTop(), below - 1);
}

} // namespace
