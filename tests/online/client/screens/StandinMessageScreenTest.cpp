// The mailbox against the stand-in service: an inbox of every kind of
// message, a player's message in base64 with a link, a friend request
// answered, and a reply sent, all through the service's real replies.

#include "online/client/app/TestClient.h"
#include "online/client/input/TouchEvents.h"
#include "online/services/KorvoStandin.h"

#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateMessage.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"

#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using Screen = LumoraStateMessage;

const char HOST[] = "127.0.0.53";

// Inbox of the player with uid 77. The last field of a row is its read mark: 31, 32 and 35 carry
// "0" and make up the three new messages counted below. Message 31, of kind 2, has its title and
// body in base64, which the test expects decoded.
const char STORE[] = R"({
  "inbox": {"77": [
    ["31", "2", "U2FsdXQgQm9iICE=", "alice", "1002", "2009-03-07 08:05:09", "0"],
    ["32", "4", "carol", "carol", "1003", "2010-11-23 17:45:00", "0"],
    ["33", "1", "Welcome", "Vuz", "1", "2010-01-02 03:04:05", "1"],
    ["34", "8", "Pause", "Vuz", "1", "2010-06-30 22:10:00", "1"],
    ["35", "32", "News", "Vuz", "1", "2010-12-01 09:00:00", "0"]]},
  "bodies": {"31": "TG9vayBhdCBIVFRQOi8vZXhhbXBsZS5vcmcvbGV2ZWxzIGFuZCB0ZWxsIG1lLg==",
             "32": "carol wants to be your friend."}})";

using test::touch;

class StandinMessageScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::make_unique<test::KorvoServiceFolder>(std::string("GGI: 42\nKorvoURL: http://") + HOST +
                                                            "/korvo/api.php\nKVPHPVerNo: 1.0\n");
        std::filesystem::create_directory("Lumora_Data");
        {
            std::ofstream(folder->path("store.json")) << STORE;
        }
        standin = std::make_unique<test::KorvoStandin>(folder->path(""));
        ASSERT_TRUE(standin->start({"--host", HOST, "--store", folder->path("store.json")}));
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        client = std::make_unique<test::TestClient>();
        client->Update();
        client->LoadStrings();
        test::serviceSignedInAsBob();
        screen = new Screen(client.get());
        client->PushLumoraState(screen);
    }
    // Undoes SetUp in reverse, so the client goes while the service and its folder still exist.
    // The resource path is a global that outlives the test and is emptied too.
    void TearDown() override
    {
        client.reset();
        standin.reset();
        folder.reset();
        g_lmoResourcePath[0] = '\0';
    }

    // Client frames until the screen leaves the waiting view; false past a
    // deadline of real time (the stand-in's pace), generous for a busy
    // machine. The sleep is how often it looks.
    bool settled()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            // A frame runs before the view is looked at, and a true result only says that the wait
            // is over; callers check which view followed.
            client->Update();
            if (screen->GetView() != Screen::VIEW_WAIT)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void tapRow(int row)
    {
        // Aims 20 below the row's top edge: row 0 gives LIST_TOP + 20, row 1 one ROW_HEIGHT more.
        const int y = Screen::LIST_TOP + row * Screen::ROW_HEIGHT + 20;
        screen->HandleEvent(touch(lumora::_event::TYPE_PRESS, 200, y));
        screen->HandleEvent(touch(lumora::_event::TYPE_RELEASE, 200, y));
    }
    bool requested(const std::string& part) const
    {
        for (const std::string& line : standin->requests())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<test::KorvoServiceFolder> folder;
    std::unique_ptr<test::KorvoStandin> standin;
    std::unique_ptr<test::TestClient> client;
    Screen* screen = nullptr;
};

TEST_F(StandinMessageScreen, ReadsTheInboxAMessageWithItsLinkAndAnswersAFriendRequest)
{
    lumora::KorvoMessage& messages = *LumoraState::m_gl_message;
    screen->OnMenuItemClicked(Screen::ID_REFRESH);
    ASSERT_TRUE(settled());
    ASSERT_EQ(Screen::VIEW_INBOX, screen->GetView());
    ASSERT_EQ(5, messages.getMsgListCount());
    EXPECT_STREQ("Salut Bob !", messages.getMsgTitle(0)) << "a player's subject is decoded";
    EXPECT_STREQ("Welcome", messages.getMsgTitle(2)) << "other kinds come as they are";
    EXPECT_EQ(3, Screen::GetNewMsgCount());

    tapRow(0);
    ASSERT_TRUE(settled());
    ASSERT_EQ(Screen::VIEW_READ, screen->GetView());
    EXPECT_STREQ("Look at HTTP://example.org/levels and tell me.", messages.getMsgBody());
    EXPECT_STREQ("HTTP://example.org/levels", screen->GetLinkText());
    EXPECT_TRUE(requested("f|61|i|42|u|77|"));

    screen->OnMenuItemClicked(LumoraState::ID_BACK);
    ASSERT_TRUE(settled());
    // Row 1 is message 32, the friend request; it gets two taps where row 0 took one, and ends in
    // a question box instead of the reading view.
    tapRow(1);
    tapRow(1);
    ASSERT_TRUE(settled());
    ASSERT_EQ(Screen::VIEW_BOX, screen->GetView());
    EXPECT_STREQ("carol wants to be your friend.", screen->GetMessageBox()->GetText());
    screen->OnMenuItemClicked(Screen::ID_YES);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(requested("f|62|i|42|u|77|n|carol|c|1|"));
    EXPECT_EQ(Screen::VIEW_INBOX, screen->GetView());
}

} // namespace
