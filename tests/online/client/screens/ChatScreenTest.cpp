// The chat screen's handling of what other players send, without a server:
// their colours and names come as they are typed elsewhere.

#include "online/client/app/TestClient.h"

#include "client/chat/RoomLossText.h"
#include "client/graphics/CLumoraFont.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateChat.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"

#include "services/chat/KorvoChatRoom.h"
#include "services/chat/RoomLoss.h"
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

// A join or leave line keeps its words for a nick of any length: a nick too
// long for the line loses whole characters and ends in "..".
TEST_F(ChatScreen, JoinAndLeaveLinesKeepTheirWordsAndWholeCharacters)
{
    auto repeat = [](const char* part, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += part;
        return out;
    };
    const std::string nicks[] = {
        "eve",
        repeat("x", 300),
        repeat("\xC3\x91", 300),
        repeat("\xE6\x97\xA5", 300),
        "a" + repeat("\xC3\xBA", 300),
        repeat("\xF0\x9F\x98\x80", 200),
        repeat("y", 1023),
    };
    auto isContinuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    for (int presence : {1, 5}) {
        const std::string format = lumora::GetString(presence == 1 ? 172 : 160, 0);
        ASSERT_EQ(format.substr(0, 2), "%s");
        const std::string words = format.substr(2);
        for (const std::string& nick : nicks) {
            SCOPED_TRACE(std::to_string(presence) + ": a nick of " + std::to_string(nick.size()) + " bytes");
            chat->OnChatRoomPresence(BOBS_ROOM, nick.c_str(), presence);
            const LumoraStateChat::MsgRecord& line = chat->Tabs().CurrentInfo()->lines.back();
            ASSERT_GE(line.text.size(), words.size());
            EXPECT_EQ(line.text.substr(line.text.size() - words.size()), words);
            const std::string shown = line.text.substr(0, line.text.size() - words.size());
            EXPECT_LT(line.text.size(), 512u);
            if (shown == nick)
                continue;
            ASSERT_GE(shown.size(), 2u);
            const std::string kept = shown.substr(0, shown.size() - 2);
            EXPECT_EQ(shown.substr(kept.size()), "..");
            EXPECT_EQ(nick.compare(0, kept.size(), kept), 0) << "the nick's start is kept";
            EXPECT_FALSE(isContinuation(nick[kept.size()])) << "cut between two characters";
            // One more character, of four bytes at most, would not have fitted.
            EXPECT_GT(kept.size() + 2 + 4 + format.size(), 511u) << "no more is cut than the line needs";
        }
    }
}

// A lost room takes its tab and its input with it, whatever the screen was
// doing, and the box says why in words; a release goes on in the room still
// open, and once none is left the screen closes.
TEST_F(ChatScreen, ALostRoomGoesWithItsTabAndTheBoxSaysWhyInWords)
{
    struct Case
    {
        int why;
        const char* reason;
        const char* words;
        int viewBefore;
    } cases[] = {
        {lumora::ROOM_CLOSED, "", "This room is closed to you.", LumoraStateChat::VIEW_WAIT},
        {lumora::ROOM_NO_ANSWER, "", "The room did not answer in time.", LumoraStateChat::VIEW_WAIT},
        {lumora::ROOM_KICKED, "too loud", "You were removed from the room.\nReason: too loud",
         LumoraStateChat::VIEW_CHAT},
        {lumora::ROOM_BANNED, "", "You were banned from the room.", LumoraStateChat::VIEW_COLOR},
    };
    const char* const second = "2-bob@conference.localhost";
    lumora::_event release{};
    release.type = lumora::_event::TYPE_RELEASE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        chat->AddChatRoom(new lumora::KorvoChatRoom(nullptr, second, "2-bob", "bob"));
        if (c.viewBefore == LumoraStateChat::VIEW_CHAT)
            chat->OnChatRoomPresence(second, "bob", 1);
        if (c.viewBefore == LumoraStateChat::VIEW_COLOR) {
            chat->OnChatRoomPresence(second, "bob", 1);
            chat->OnMenuItemClicked(LumoraStateChat::ID_COLOR);
        }
        ASSERT_EQ(chat->GetView(), c.viewBefore);
        // A loss for a room the screen does not show changes nothing.
        chat->OnChatRoomLost("9-eve@conference.localhost", c.why, c.reason);
        EXPECT_EQ(chat->GetView(), c.viewBefore);

        chat->OnChatRoomLost(second, c.why, c.reason);
        ASSERT_EQ(chat->GetView(), LumoraStateChat::VIEW_MESSAGE);
        EXPECT_STREQ(chat->GetMessageBox()->GetText(), c.words);
        EXPECT_FALSE(chat->IsInRoom(second));
        EXPECT_EQ(chat->RoomCount(), 1);
        EXPECT_STREQ(chat->Tabs().Current()->GetJid(), BOBS_ROOM);
        chat->HandleEvent(release);
        EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_CHAT);
    }

    const int below = client.GetStackTop();
    chat->OnChatRoomLost(BOBS_ROOM, lumora::ROOM_ENDED, "");
    EXPECT_STREQ(chat->GetMessageBox()->GetText(), "The room was closed.");
    EXPECT_EQ(chat->RoomCount(), 0);
    EXPECT_EQ(client.GetStackTop(), below) << "the box stays until it is read";
    chat->HandleEvent(release);
    EXPECT_EQ(client.GetStackTop(), below - 1);
}

// No kind of loss reads as a bare number.
TEST_F(ChatScreen, EveryKindOfLossIsTold)
{
    for (int why = lumora::ROOM_NOT_SENT; why <= lumora::ROOM_ENDED; ++why) {
        const std::string message = RoomLossText::Message(why, "", 0);
        EXPECT_EQ(message.find_first_of("0123456789"), std::string::npos) << why << ": " << message;
        EXPECT_GT(message.size(), 10u) << why;
    }
}

// Without a chat connection the chat tile has no room to give: the screen
// says so instead of waiting, and a release closes it.
TEST_F(ChatScreen, WithoutARoomTheScreenSaysSoAndCloses)
{
    auto* empty = new LumoraStateChat(&client, nullptr);
    client.PushLumoraState(empty);
    const int top = client.GetStackTop();
    EXPECT_EQ(empty->GetView(), LumoraStateChat::VIEW_MESSAGE);
    EXPECT_STREQ(empty->GetMessageBox()->GetText(), "The room could not be joined.");
    lumora::_event release{};
    release.type = lumora::_event::TYPE_RELEASE;
    empty->HandleEvent(release);
    EXPECT_EQ(client.GetStackTop(), top - 1);
}

// With the packs' fonts, so that lines have their heights.
class ChatScreenLines : public testing::Test
{
protected:
    void SetUp() override
    {
        client.FirstFrameWithPacks();
        test::serviceSignedInAsBob();
        ASSERT_NE(client.GetFont(9), nullptr);
    }

    // A screen of two rooms, the flooded one (BOBS_ROOM) on screen or
    // behind the other's tab, both with bob and carol in.
    LumoraStateChat* twoRooms(bool floodedOnScreen)
    {
        const char* first = floodedOnScreen ? SECOND_ROOM : BOBS_ROOM;
        const char* second = floodedOnScreen ? BOBS_ROOM : SECOND_ROOM;
        auto* chat = new LumoraStateChat(&client, new lumora::KorvoChatRoom(nullptr, first, "", "bob"));
        client.PushLumoraState(chat);
        chat->AddChatRoom(new lumora::KorvoChatRoom(nullptr, second, "", "bob"));
        for (const char* room : {first, second})
            for (const char* nick : {"bob", "carol"})
                chat->OnChatRoomPresence(room, nick, 1);
        return chat;
    }

    static constexpr const char* SECOND_ROOM = "2-bob@conference.localhost";
    test::TestClient client;
};

// Each line is measured once, as it comes, and a frame measures only the
// lines it shows: what one more line and the frame after it cost, in bytes
// of text broken into lines, is the same in a room ten times as long, on
// screen or behind a tab.
TEST_F(ChatScreenLines, ALineAndItsFrameCostTheSameInARoomTenTimesAsLong)
{
    const std::string line = "\\2\\the same words again and again, long enough to take two lines of the room";
    for (bool onScreen : {true, false}) {
        SCOPED_TRACE(onScreen ? "on screen" : "behind a tab");
        std::vector<long> work;
        for (size_t lines : {60, 600}) {
            LumoraStateChat* chat = twoRooms(onScreen);
            for (size_t i = 0; i < lines; ++i)
                chat->OnChatRoomMessage(BOBS_ROOM, "carol", line.c_str());
            chat->Paint();
            const long before = CLumoraFont::BytesBroken();
            chat->OnChatRoomMessage(BOBS_ROOM, "carol", line.c_str());
            chat->Paint();
            work.push_back(CLumoraFont::BytesBroken() - before);
            EXPECT_EQ(chat->Scroll().Offset(), chat->Scroll().Max()) << "the newest line shows";
            if (onScreen) {
                EXPECT_GT(chat->Scroll().Max(), 0);
            }
        }
        EXPECT_EQ(work[1], work[0]);
        // The line itself, and a frame's worth of lines and names.
        EXPECT_GE(work[0], static_cast<long>(line.size()) - 3);
        EXPECT_LT(work[0], 30 * static_cast<long>(line.size()));
    }
}

} // namespace
