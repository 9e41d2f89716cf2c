// The chat screen against a real chat server, with carol and dave in the
// rooms through facades of their own.

#include "online/client/screens/SignedInClient.h"

#include "client/screens/LumoraStateChat.h"
#include "client/screens/LumoraStateDisconnect.h"
#include "client/screens/LumoraStateMenu.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"

#include "services/chat/ChatLiveness.h"
#include "services/chat/KorvoChatRoom.h"
#include "services/chat/MUCRoom.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

using test::ChatUser;
using test::DOMAIN;

std::string formatted(int id, const char* value)
{
    char line[512];
    std::snprintf(line, sizeof line, lumora::GetString(id, 0), value);
    return line;
}

class ProsodyChatScreen : public test::SignedInClient
{
protected:
    // What the menu's chat tile does: room "1-bob", joined, and the screen.
    LumoraStateChat* openChat()
    {
        lumora::KorvoChatRoom* room = LumoraState::m_gl_chat->CreateChatRoom("1-bob", "bob");
        auto* chat = new LumoraStateChat(client.get(), room);
        client->PushLumoraState(chat);
        return chat;
    }
    bool waitForChat(LumoraStateChat* chat, const std::vector<ChatUser*>& others = {})
    {
        return frames(others, [&] { return chat->GetView() == LumoraStateChat::VIEW_CHAT; });
    }
    const LumoraStateChat::MsgRecord& lastLine(LumoraStateChat* chat)
    {
        return chat->Tabs().CurrentInfo()->lines.back();
    }
    // The first y of the names column (64 to 241) where a press finds the
    // talker, -1 for none.
    static int nameRow(LumoraStateChat* chat, const std::string& talker)
    {
        for (int y = 64; y <= 241; ++y)
            if (chat->GetPosTalker(y) == talker)
                return y;
        return -1;
    }
    static std::string scrolled(LumoraStateChat* chat)
    {
        std::string lines;
        for (const LumoraStateChat::MsgRecord& line : chat->Tabs().CurrentInfo()->lines)
            lines += " " + line.talker;
        return "talkers" + lines + ", scrolled " + std::to_string(chat->Scroll().Offset()) + " of " +
               std::to_string(chat->Scroll().Max());
    }
};

TEST_F(ProsodyChatScreen, ALineGoesOutWithItsColourAndShowsWhenTheRoomEchoesIt)
{
    LumoraStateChat* chat = openChat();
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_WAIT) << "waits until the room answers";
    ASSERT_TRUE(waitForChat(chat));
    EXPECT_EQ(chat->Tabs().Current()->GetJid(), "1-bob" + DOMAIN);
    ASSERT_TRUE(frames({}, [&] { return chat->Tabs().Current()->GetParticipantCount() == 1; }));
    EXPECT_EQ(chat->Tabs().CurrentInfo()->lines.front().text, text(204));
    EXPECT_EQ(lastLine(chat).text, formatted(172, "bob"));

    // Colour 3 from the panel: the fourth cell of the first row.
    chat->OnMenuItemClicked(LumoraStateChat::ID_COLOR);
    ASSERT_EQ(chat->GetView(), LumoraStateChat::VIEW_COLOR);
    touch(135 + 3 * 56 + 10, 142, true);
    EXPECT_EQ(chat->GetChosenColor(), 3);
    touch(135 + 3 * 56 + 10, 142, false);
    EXPECT_EQ(chat->GetOwnColor(), 3);
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_CHAT);

    test::OutgoingLog log;
    log.attach(LumoraState::m_gl_chat->GetClient());
    std::strcpy(chat->GetInputBuffer(), "hello");
    chat->OnMenuItemClicked(LumoraStateChat::ID_SEND);
    EXPECT_STREQ(chat->GetInputBuffer(), "");
    EXPECT_EQ(log.containing("<body>\\3\\hello</body>").size(), 1u);
    ASSERT_TRUE(frames({}, [&] { return lastLine(chat).talker == "bob"; })) << "the room echoes the line";
    EXPECT_EQ(lastLine(chat).text, "hello");
    EXPECT_EQ(lastLine(chat).colour, 3);
    log.detach();
}

TEST_F(ProsodyChatScreen, TwoAloneSeeEachOthersPictureUntilAThirdJoinsWhoseNameOffersFriendship)
{
    ChatUser carol, dave;
    signIn(carol, "carol");
    signIn(dave, "dave");
    LumoraStateChat* chat = openChat();
    ASSERT_TRUE(waitForChat(chat));
    const std::string jid = "1-bob" + DOMAIN;
    // The friend list comes first: carol is bob's friend, dave is not.
    ASSERT_TRUE(frames({}, [&] { return chat->Tabs().FriendsKnown(); }));

    std::unique_ptr<lumora::KorvoChatRoom> carolsRoom(carol.chat.CreateChatRoom("1-bob", "carol"));
    ASSERT_TRUE(frames({&carol}, [&] {
        return chat->Tabs().Current()->GetParticipantCount() == 2 && carolsRoom->GetRoom()->joined();
    }));
    EXPECT_EQ(lastLine(chat).text, formatted(172, "carol"));
    const LumoraStateChat::ChatRoomInfo* info = chat->Tabs().CurrentInfo();
    EXPECT_TRUE(info->oneToOne);
    EXPECT_TRUE(info->otherIsFriend);
    EXPECT_EQ(chat->Tabs().OtherParticipant(chat->Tabs().Current()), "carol");
    // Her picture is asked for and arrives (the stand-in knows no carol:
    // the default picture).
    ASSERT_TRUE(frames({&carol}, [&] { return info->avatar != nullptr; }));
    EXPECT_TRUE(requested("f|70|i|42|u|77|n|carol|"));
    EXPECT_EQ(chat->GetPosTalker(80), "carol") << "her name stands under her picture";

    std::unique_ptr<lumora::KorvoChatRoom> davesRoom(dave.chat.CreateChatRoom("1-bob", "dave"));
    // Each speaks once in: a line sent before one's own join is dropped.
    ASSERT_TRUE(frames({&carol, &dave}, [&] {
        return chat->Tabs().Current()->GetParticipantCount() == 3 && davesRoom->GetRoom()->joined();
    }));
    EXPECT_FALSE(info->oneToOne);

    davesRoom->SendChatMessage("\\5\\hi all");
    ASSERT_TRUE(frames({&carol, &dave}, [&] { return lastLine(chat).talker == "dave"; }));
    EXPECT_EQ(lastLine(chat).colour, 5);
    EXPECT_FALSE(lastLine(chat).isFriend);
    // His name stands beside his line: a press there asks to befriend him.
    int y = nameRow(chat, "dave");
    ASSERT_GE(y, 0) << "dave's line is in the names column; " << scrolled(chat);
    touch(400, static_cast<float>(y), true);
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_CONFIRM_FRIEND);
    EXPECT_EQ(chat->GetMessageBox()->GetText(), formatted(202, "dave"));
    EXPECT_STREQ(chat->GetAddFriendName(), "dave");
    touch(400, static_cast<float>(y), false);
    chat->OnMenuItemClicked(LumoraStateChat::ID_YES);
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_WAIT);
    EXPECT_STREQ(chat->GetAddFriendName(), "");
    ASSERT_TRUE(frames({&carol, &dave}, [&] { return chat->GetView() == LumoraStateChat::VIEW_CHAT; }))
        << "the friend request's reply asks for the list again, and its reply returns to the chat";
    EXPECT_TRUE(requested("f|59|i|42|u|77|n|dave|"));

    // A tap on carol, a friend, offers nothing.
    carolsRoom->SendChatMessage("hey");
    ASSERT_TRUE(frames({&carol, &dave}, [&] { return lastLine(chat).talker == "carol"; }));
    y = nameRow(chat, "carol");
    ASSERT_GE(y, 0) << "carol's line is in the names column; " << scrolled(chat);
    touch(400, static_cast<float>(y), true);
    touch(400, static_cast<float>(y), false);
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_CHAT);
}

TEST_F(ProsodyChatScreen, RoomsAreNumberedEightAtMostAndLeavingTheLastClosesTheScreen)
{
    LumoraStateChat* chat = openChat();
    ASSERT_TRUE(waitForChat(chat));
    chat->OnMenuItemClicked(LumoraStateChat::ID_NEW_ROOM);
    EXPECT_EQ(chat->Tabs().Current()->GetJid(), "2-bob" + DOMAIN);
    ASSERT_TRUE(waitForChat(chat));
    for (int n = 3; n <= 8; ++n) {
        chat->OnMenuItemClicked(LumoraStateChat::ID_NEW_ROOM);
        ASSERT_TRUE(waitForChat(chat)) << "room " << n;
    }
    EXPECT_EQ(chat->RoomCount(), 8);
    chat->OnMenuItemClicked(LumoraStateChat::ID_NEW_ROOM);
    EXPECT_EQ(chat->RoomCount(), 8);
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_MESSAGE);
    EXPECT_STREQ(chat->GetMessageBox()->GetText(), text(206));
    touch(240, 160, true);
    touch(240, 160, false);
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_CHAT);

    for (int left = 1; left <= 8; ++left) {
        chat->OnMenuItemClicked(LumoraStateChat::ID_LEAVE);
        ASSERT_EQ(chat->GetView(), LumoraStateChat::VIEW_CONFIRM_LEAVE);
        EXPECT_STREQ(chat->GetMessageBox()->GetText(), text(199));
        chat->OnMenuItemClicked(LumoraStateChat::ID_YES);
        if (left < 8) {
            EXPECT_EQ(chat->RoomCount(), 8 - left);
            EXPECT_EQ(client->GetCurState(), chat);
        }
    }
    EXPECT_NE(client->GetCurState(), chat) << "the last room left closes the screen";
    EXPECT_EQ(client->GetCurState()->State(), LumoraState::STATE_LOGIN);
}

TEST_F(ProsodyChatScreen, ALostConnectionTellsEveryRoomInWords)
{
    LumoraStateChat* chat = openChat();
    ASSERT_TRUE(waitForChat(chat));
    chat->OnMenuItemClicked(LumoraStateChat::ID_NEW_ROOM);
    ASSERT_TRUE(waitForChat(chat));
    server->stop();
    ASSERT_TRUE(frames({}, [&] { return client->GetPendingDisconnect() || client->GetCurState() != chat; }));
    for (const char* room : {"1-bob", "2-bob"}) {
        const auto* info = const_cast<ChatRoomTabs&>(chat->Tabs()).InfoOf((room + DOMAIN).c_str());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->lines.back().talker, ChatRoomTabs::SYSTEM_TALKER);
        EXPECT_EQ(info->lines.back().text, "The connection to the chat server was lost.");
    }
}

// A chat server that stops where it is refuses nothing: the line bob sends
// meanwhile goes out without an error and never comes back. The ping after
// it finds the server gone on the client's clock; the room then shows the
// line as not delivered before the words of the lost chat, and the lost
// chat's screen over it leads back to the sign-in page. While bob types his
// next line the chat is not ticked (the keyboard's screen ticks nothing):
// his sending it finds the server gone, and both lines are listed.
class ProsodyFrozenChatScreen : public ProsodyChatScreen
{
protected:
    void linesToAFrozenServer(const std::vector<std::string>& sent)
    {
        LumoraStateChat* chat = openChat();
        ASSERT_TRUE(waitForChat(chat));
        ASSERT_TRUE(settled());
        ASSERT_TRUE(server->freeze());
        std::strcpy(chat->GetInputBuffer(), sent[0].c_str());
        chat->OnMenuItemClicked(LumoraStateChat::ID_SEND);
        const size_t lines = chat->Tabs().CurrentInfo()->lines.size();
        LumoraState* typing = chat;
        if (sent.size() > 1) {
            std::strcpy(chat->GetInputBuffer(), sent[1].c_str());
            chat->OnMenuItemClicked(LumoraStateChat::ID_TYPE);
            typing = client->GetCurState();
            ASSERT_EQ(typing->State(), LumoraState::STATE_EDIT);
        }

        clock.advance(lumora::ChatLiveness::ANSWER_WITHIN_MS);
        for (int frame = 0; frame < 10; ++frame)
            client->Update();
        EXPECT_EQ(client->GetCurState(), typing) << "not before its time";
        EXPECT_EQ(chat->Tabs().CurrentInfo()->lines.size(), lines);
        clock.advance(1);
        if (typing != chat) {
            for (int frame = 0; frame < 10; ++frame)
                client->Update();
            EXPECT_EQ(client->GetCurState(), typing) << "the keyboard's screen ticks nothing";
            typing->OnMenuItemClicked(LumoraState::ID_GO);
        }

        ASSERT_TRUE(frames({}, [&] { return client->GetCurState()->State() == LumoraState::STATE_DISCONNECT; }));
        const auto& shown = chat->Tabs().CurrentInfo()->lines;
        ASSERT_EQ(shown.size(), lines + sent.size() + 1);
        ASSERT_STRNE(text(246), "?") << "the client reads the string";
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(shown[lines + i].talker, ChatRoomTabs::SYSTEM_TALKER);
            EXPECT_EQ(shown[lines + i].text, formatted(246, sent[i].c_str()));
        }
        EXPECT_EQ(shown.back().text, text(243));
        auto* lost = static_cast<LumoraStateDisconnect*>(client->GetCurState());
        // The box over the room tells of the lines too: its tap leaves the room unseen.
        ASSERT_STRNE(text(247), "?");
        EXPECT_STREQ(lost->GetMessageBox()->GetText(), text(247));

        lumora::_event release{};
        release.type = lumora::_event::TYPE_RELEASE;
        lost->HandleEvent(release);
        EXPECT_EQ(client->GetCurState()->State(), LumoraState::STATE_LOGIN);
        EXPECT_FALSE(LumoraState::m_gl_chat->IsConnected());
    }
};

TEST_F(ProsodyFrozenChatScreen, ALineToAServerThatStoppedIsShownAsNotDeliveredOnceItsPingGoesUnanswered)
{
    linesToAFrozenServer({"anyone there?"});
}

TEST_F(ProsodyFrozenChatScreen, TheNextLineTypedMeanwhileIsShownAsNotDeliveredToo)
{
    linesToAFrozenServer({"anyone there?", "hello?"});
}

// Whatever the player's name holds (a space, letters beyond ASCII, a name
// the service's 15 bytes cut, bytes of no character), the chat tile opens a
// room that answers: the wait ends, the tab reads the name, and the
// player's own line comes back as his.
TEST_F(ProsodyChatScreen, TheChatTileOpensARoomForNamesOfAnyLetters)
{
    struct Case
    {
        std::string profileName;
        std::string tab;
    } cases[] = {
        {"bob smith", "1-bob smith"},
        // 16 bytes: the name's room keeps "ZOË_Ünï日".
        {"ZO\xC3\x8B_\xC3\x9Cn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC", "1-zo\xC3\xAB_\xC3\xBCn\xC3\xAF\xE6\x97\xA5"},
        {"bo\xFF" "b", "1-bo?b"},
    };
    LumoraState* below = client->GetCurState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        const std::string profile = "f|81|r|s|x|1001|x|" + c.profileName;
        LumoraState::m_gl_user->TakeReply(profile.c_str(), static_cast<int>(profile.size()));
        auto* menu = new LumoraStateMenu(client.get());
        client->PushLumoraState(menu);
        client->Update();
        menu->OnMenuItemClicked(LumoraStateMenu::ID_CHAT);
        ASSERT_EQ(client->GetCurState()->State(), LumoraState::STATE_CHAT);
        auto* chat = static_cast<LumoraStateChat*>(client->GetCurState());
        ASSERT_TRUE(waitForChat(chat));
        EXPECT_STREQ(chat->Tabs().Current()->GetName(), c.tab.c_str());

        std::strcpy(chat->GetInputBuffer(), "mine");
        chat->OnMenuItemClicked(LumoraStateChat::ID_SEND);
        ASSERT_TRUE(frames({}, [&] { return lastLine(chat).text == "mine"; })) << "the room echoes the line";
        EXPECT_TRUE(chat->Tabs().IsOwnName(lastLine(chat).talker.c_str())) << lastLine(chat).talker;

        chat->OnMenuItemClicked(LumoraStateChat::ID_EXIT);
        chat->OnMenuItemClicked(LumoraStateChat::ID_YES);
        EXPECT_EQ(client->GetCurState(), menu);
        client->PopLumoraState(false);
        client->Update();
        ASSERT_EQ(client->GetCurState(), below);
    }
}

// A room that never answers the join: the client's own clock ends the wait
// after 18 s with words, the room's tab goes, and a release leaves the
// screen for the one below.
TEST_F(ProsodyChatScreen, AJoinNobodyAnswersEndsTheWaitOnTheClientsClock)
{
    // Rooms on the users' own domain: the server drops a presence to nobody.
    LumoraState::m_gl_chat->SetConferenceDomain(test::ProsodyServer::DOMAIN);
    LumoraState* below = client->GetCurState();
    LumoraStateChat* chat = openChat();
    ASSERT_TRUE(settled()) << "the server had its say";
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_WAIT);

    clock.advance(lumora::KorvoChat::JOIN_TIMEOUT_MS + 1);
    client->Update();
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_MESSAGE);
    EXPECT_STREQ(chat->GetMessageBox()->GetText(), "The room did not answer in time.");
    EXPECT_EQ(chat->RoomCount(), 0);
    touch(240, 160, true);
    touch(240, 160, false);
    EXPECT_EQ(client->GetCurState(), below);
}

// Exit answers while a room's join rings, by the player's tap, at once:
// its question comes over the ring, and no returns to the wait while it
// lasts, or to the chat when the join came meanwhile. The other buttons do
// nothing during the wait. Yes leaves, the room with it.
TEST_F(ProsodyChatScreen, ExitAnswersWhileAJoinRings)
{
    LumoraState* below = client->GetCurState();
    const auto tapAt = [&](int id, LumoraStateChat* chat) {
        const lumora::_TouchRect rect = chat->ChatMenu()->GetItemById(id)->GetRect();
        touch(rect.x + rect.width / 2, rect.y + rect.height / 2, true);
        touch(rect.x + rect.width / 2, rect.y + rect.height / 2, false);
    };
    // The question comes once the tap's press has lasted its frames; the
    // clock stands still, so no join can end on it.
    const auto framesUntilQuestion = [&](LumoraStateChat* chat) {
        int frame = 0;
        for (; frame <= LumoraMenu::PRESS_FRAMES + 2 && chat->GetView() != LumoraStateChat::VIEW_CONFIRM_EXIT; ++frame)
            client->Update();
        return chat->GetView() == LumoraStateChat::VIEW_CONFIRM_EXIT;
    };
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "the join answered under the question" : "the join never answered");
        // Rooms on the users' own domain: the server drops a presence to nobody.
        LumoraState::m_gl_chat->SetConferenceDomain(answered ? test::ProsodyServer::CONFERENCE
                                                             : test::ProsodyServer::DOMAIN);
        LumoraStateChat* chat = openChat();
        ASSERT_EQ(chat->GetView(), LumoraStateChat::VIEW_WAIT);
        ASSERT_TRUE(chat->Tabs().Current()->IsJoinPending());
        if (answered) {
            // Before any frame: the server cannot have answered yet.
            chat->OnMenuItemClicked(LumoraStateChat::ID_EXIT);
        } else {
            tapAt(LumoraStateChat::ID_NEW_ROOM, chat);
            for (int i = 0; i < 10; ++i)
                client->Update();
            EXPECT_EQ(chat->RoomCount(), 1) << "no new room under the ring";
            EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_WAIT);
            tapAt(LumoraStateChat::ID_EXIT, chat);
        }
        ASSERT_TRUE(framesUntilQuestion(chat));
        if (answered)
            ASSERT_TRUE(frames({}, [&] { return !chat->Tabs().Current()->IsJoinPending(); }));
        else
            ASSERT_TRUE(settled()) << "the server had its say";
        EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_CONFIRM_EXIT) << "the question stays";
        chat->OnMenuItemClicked(LumoraStateChat::ID_NO);
        EXPECT_EQ(chat->GetView(), answered ? LumoraStateChat::VIEW_CHAT : LumoraStateChat::VIEW_WAIT);

        tapAt(LumoraStateChat::ID_EXIT, chat);
        ASSERT_TRUE(framesUntilQuestion(chat));
        chat->OnMenuItemClicked(LumoraStateChat::ID_YES);
        client->Update();
        EXPECT_EQ(client->GetCurState(), below);
    }
}

} // namespace
