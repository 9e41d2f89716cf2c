// Room invitations from carol reaching bob's client through the chat
// server: the card, accepting into the chat screen, declining, the room
// limit, invitations to play and the hand-over to a new card.

#include "online/client/screens/GameStartWatch.h"
#include "online/client/screens/SignedInClient.h"

#include "client/CLumoraobject.h"
#include "client/screens/LumoraStateChat.h"
#include "client/screens/LumoraStateChatInvitation.h"
#include "client/screens/LumoraStateEdit.h"
#include "client/ui/CLumoraMessageBox.h"

#include "services/chat/KorvoChatRoom.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using test::ChatUser;
using test::DOMAIN;

using test::GameStart;
using test::g_started;

// Bob's client runs here beside a second chat user, carol, who opens rooms and invites him. The
// tests call invite(), wait with cardWith() until the card has the expected number, then press the
// card's buttons and look at the screen stack, the chat tabs and what either side sent. Passing
// carol to frames() matters, since the waits depend on events from both sides.
class ProsodyInvitationScreen : public test::SignedInClient
{
protected:
    // The page goes on the stack before carol signs in, so an invitation finds it on top and the
    // tests can expect it beneath the card. The log is cleared last, which leaves the set-up's own
    // entries out of it.
    void SetUp() override
    {
        test::SignedInClient::SetUp();
        if (HasFatalFailure())
            return;
        test::watchGameStarts();
        // A page of the client under the invitations: not the sign-in page,
        // which drops them.
        page = new test::LoggedScreen(client.get(), log, "page");
        client->PushLumoraState(page);
        // Made before the test's folder was the working folder.
        carol.chat.LoadConfig();
        signIn(carol, "carol");
        log.clear();
    }
    // The global watcher is unhooked and carol's rooms are destroyed first, while the base fixture
    // still stands; its own TearDown comes last.
    void TearDown() override
    {
        g_autoStartGameWatcher = nullptr;
        carolsRooms.clear();
        test::SignedInClient::TearDown();
    }

    // Carol opens a room of her own and invites bob into it.
    void invite(const std::string& name)
    {
        // The caller owns the room object that CreateChatRoom returns, so it is kept in
        // carolsRooms for the rest of the test. The newest is at back(), which later steps use to
        // invite again or to kick.
        carolsRooms.emplace_back(carol.chat.CreateChatRoom(name.c_str(), "Carol"));
        const std::string ready = "ChatRoomConfigResult " + name + DOMAIN + " ok";
        // The invitation goes out only after the server has confirmed the room's configuration.
        // When this fails, the helper returns without inviting, and the caller's cardWith() fails
        // in turn.
        ASSERT_TRUE(frames({&carol}, [&] { return carol.saw(ready); })) << name;
        carolsRooms.back()->Invite("bob", "come over", "Carol");
    }

    // The state is checked before the cast, so with another screen on top, or none, the result is
    // null. Callers can thus use it both as a question and to get the card.
    LumoraStateChatInvitation* shownCard()
    {
        LumoraState* top = client->GetCurState();
        return top && top->State() == LumoraState::STATE_CHAT_INVITATION
                   ? static_cast<LumoraStateChatInvitation*>(top)
                   : nullptr;
    }
    // The number must match exactly. After two invitations cardWith(2) passes over the moment when
    // just the first has arrived. It returns a bool so that the calling test can assert and stop.
    bool cardWith(int count)
    {
        return frames({&carol}, [&] { return shownCard() && shownCard()->Queue().Count() == count; });
    }
    // EXPECT is used because ASSERT cannot return from a function that gives back a value. The
    // wait for the chat view means the room is joined before a test goes on, so that join is not
    // taken for a later one.
    LumoraStateChat* openChat()
    {
        auto* chat = new LumoraStateChat(client.get(), LumoraState::m_gl_chat->CreateChatRoom("1-bob", "bob"));
        client->PushLumoraState(chat);
        EXPECT_TRUE(frames({&carol}, [&] { return chat->GetView() == LumoraStateChat::VIEW_CHAT; }));
        return chat;
    }
    // Carol invites bob to play; he accepts, and the game starts at once with
    // her name while his session's sign-out goes out behind it.
    void acceptInvitationToPlay()
    {
        // The room name's beginning, -gameinv-, is what sets this invitation apart: the card is
        // titled with text 189 where ordinary rooms have text 166.
        invite("-gameinv-carol");
        ASSERT_TRUE(cardWith(1));
        LumoraStateChatInvitation* card = shownCard();
        EXPECT_EQ(card->Title(), std::string(text(189)) + "1");
        // Marks bob as signed in, so that there is a session for the accept to sign out; the f|17|
        // request below is that sign-out.
        LumoraState::m_gl_login->SetLoggedIn(true);
        card->OnMenuItemClicked(LumoraStateChatInvitation::ID_ACCEPT);
        // No frame runs between the press and this check, so the accept itself must end the client
        // and not wait for the sign-out.
        EXPECT_TRUE(client->IsTerminated());
        ASSERT_TRUE(frames({&carol}, [&] { return requested("f|17|"); })) << "the session is signed out";
        EXPECT_EQ(g_started.calls, 1);
        EXPECT_EQ(g_started.mode, LumoraStateChatInvitation::GAME_MODE_INVITED);
        EXPECT_EQ(g_started.name, "Carol");
    }
    // No screen stands twice on the stack.
    bool stackDistinct() const
    {
        // insert() reports false for a pointer already in the set, so the first repeated screen
        // ends the search. Slots count from 1 up to and including the stack top.
        std::set<LumoraState*> seen;
        for (int slot = 1; slot <= client->GetStackTop(); ++slot)
            if (!seen.insert(client->GetStackSlot(slot)).second)
                return false;
        return true;
    }
    int invitationScreensOnStack() const
    {
        int n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of cards on the stack, hidden
        // ones included.
        for (int slot = 1; slot <= client->GetStackTop(); ++slot)
            n += client->GetStackSlot(slot)->State() == LumoraState::STATE_CHAT_INVITATION;
        return n;
    }

    test::ScreenLog log;
    test::LoggedScreen* page = nullptr;
    ChatUser carol;
    // Declared after carol, so the rooms would be destroyed before her chat even if TearDown had
    // not emptied the list.
    std::vector<std::unique_ptr<lumora::KorvoChatRoom>> carolsRooms;
};

TEST_F(ProsodyInvitationScreen, TheNewestShowsFirstWithTheCountAndDeclineSendsTheRefusal)
{
    invite("1-carol");
    invite("2-carol");
    // Both invitations must be in the queue before its order is checked: 2-carol came last and so
    // is on top, with 1-carol under it.
    ASSERT_TRUE(cardWith(2));
    LumoraStateChatInvitation* card = shownCard();
    EXPECT_EQ(card->GetLastState(), page);
    EXPECT_EQ(card->Title(), std::string(text(166)) + "2");
    EXPECT_EQ(card->Queue().Top()->room, "2-carol" + DOMAIN);
    EXPECT_EQ(card->Queue().Top()->name, "Carol");
    EXPECT_EQ(card->Queue().Top()->reason, "come over");

    // Attached once the card is up, so the log holds just what bob sends from here on and the
    // number of declines can be compared exactly.
    test::OutgoingLog sent;
    sent.attach(LumoraState::m_gl_chat->GetClient());
    card->OnMenuItemClicked(LumoraStateChatInvitation::ID_DECLINE);
    EXPECT_EQ(sent.containing("<decline").size(), 1u);
    EXPECT_EQ(sent.containing("to='2-carol" + DOMAIN + "'").size(), 1u);
    // The refused invitation leaves the queue within the press itself: the title goes from 2 to 1
    // and the older room moves up, with no frame in between.
    EXPECT_EQ(card->Title(), std::string(text(166)) + "1");
    EXPECT_EQ(card->Queue().Top()->room, "1-carol" + DOMAIN);

    card->OnMenuItemClicked(LumoraStateChatInvitation::ID_DECLINE);
    EXPECT_EQ(sent.containing("<decline").size(), 2u);
    // With the queue empty the card goes away in the next update, and the client also forgets it
    // as the card for further invitations.
    client->Update();
    EXPECT_EQ(client->GetCurState(), page);
    EXPECT_EQ(client->GetPendingInvitation(), nullptr);
    sent.detach();
}

// The server's default rooms hide real addresses, and an invitation without
// the name element names carol only by her address in the room: the card
// shows her nick, her picture is asked for under it (not the room's name),
// and bob's decline reaches her through the room.
TEST_F(ProsodyInvitationScreen, AnInviterKnownOnlyByHerNickIsNamedPicturedAndHearsTheDecline)
{
    // The steps of invite() are written out here because the last argument must be empty, while
    // the helper gives Carol's name.
    carolsRooms.emplace_back(carol.chat.CreateChatRoom("3-carol", "Carol"));
    ASSERT_TRUE(frames({&carol}, [&] { return carol.saw("ChatRoomConfigResult 3-carol" + DOMAIN + " ok"); }));
    carolsRooms.back()->Invite("bob", "come over", "");
    ASSERT_TRUE(cardWith(1));
    LumoraStateChatInvitation* card = shownCard();
    EXPECT_EQ(card->Queue().Top()->name, "Carol");
    // The inviter is known as room address, slash, nick. The shown name is the part after the
    // slash, and the picture request below must carry that nick and not 3-carol, the part before
    // the @.
    EXPECT_EQ(card->Queue().Top()->invitor, "3-carol" + DOMAIN + "/Carol");
    ASSERT_TRUE(frames({&carol}, [&] { return requested("f|70|"); }));
    EXPECT_TRUE(requested("f|70|i|42|u|77|n|Carol|"));
    EXPECT_FALSE(requested("f|70|i|42|u|77|n|3-carol|"));

    card->OnMenuItemClicked(LumoraStateChatInvitation::ID_DECLINE);
    ASSERT_TRUE(frames({&carol}, [&] { return carol.count("ChatRoomInvitationDecline") > 0; }));
    // Carol's event names the room she invited into and bob's own address, so the refusal has gone
    // through the server and reached the right room.
    EXPECT_EQ(carol.count("ChatRoomInvitationDecline 3-carol" + DOMAIN + "|bob@localhost"), 1);
}

TEST_F(ProsodyInvitationScreen, AcceptAddsATabAndARoomAlreadyOpenIsNotJoinedAgain)
{
    LumoraStateChat* chat = openChat();
    invite("1-carol");
    ASSERT_TRUE(cardWith(1));
    EXPECT_EQ(shownCard()->GetLastState(), chat);
    shownCard()->OnMenuItemClicked(LumoraStateChatInvitation::ID_ACCEPT);
    // The tab is there and current right after the press. That bob is really in the room takes an
    // answer from the server, so the participant count is waited for further down.
    EXPECT_EQ(chat->RoomCount(), 2);
    EXPECT_EQ(chat->Tabs().Current()->GetJid(), "1-carol" + DOMAIN);
    ASSERT_TRUE(frames({&carol}, [&] { return client->GetCurState() == chat; }));
    ASSERT_TRUE(frames({&carol}, [&] { return chat->Tabs().Current()->GetParticipantCount() == 2; }))
        << "bob is in carol's room with her";

    // Carol comes into bob's room and invites him there.
    carolsRooms.emplace_back(carol.chat.CreateChatRoom("1-bob", "Carol"));
    // Carol must be inside 1-bob before she invites from there, and a count of 2 in bob's tab
    // shows it. Tabs() gives a const reference while Find() is not const, hence the cast.
    ASSERT_TRUE(frames({&carol}, [&] {
        return const_cast<ChatRoomTabs&>(chat->Tabs()).Find(("1-bob" + DOMAIN).c_str())->GetParticipantCount() == 2;
    }));
    carolsRooms.back()->Invite("bob", "here", "Carol");
    ASSERT_TRUE(cardWith(1));
    // The log starts after all earlier joins, so any presence in it would come from this accept.
    // Neither a join nor a refusal may go out, and the number of rooms stays 2.
    test::OutgoingLog sent;
    sent.attach(LumoraState::m_gl_chat->GetClient());
    shownCard()->OnMenuItemClicked(LumoraStateChatInvitation::ID_ACCEPT);
    EXPECT_EQ(chat->RoomCount(), 2);
    EXPECT_TRUE(sent.containing("<presence").empty()) << "no second join";
    EXPECT_TRUE(sent.containing("<decline").empty());
    client->Update();
    EXPECT_EQ(client->GetCurState(), chat);
    sent.detach();
}

// Carol puts bob out of her room: his screen says so with her reason, the
// room's tab goes and his own room stays; her next invitation to the same
// room, accepted, lets him in again.
TEST_F(ProsodyInvitationScreen, PutOutOfARoomBobIsToldWhyAndALaterInvitationJoinsItAgain)
{
    LumoraStateChat* chat = openChat();
    invite("1-carol");
    ASSERT_TRUE(cardWith(1));
    shownCard()->OnMenuItemClicked(LumoraStateChatInvitation::ID_ACCEPT);
    const std::string room = "1-carol" + DOMAIN;
    // Carol's record of bob entering her room. It is counted and not just looked for: 1 after the
    // first accept and 2 after the second, which proves a real second join and not a tab alone.
    const std::string bobIn = "ChatRoomPresence " + room + "|bob 1";
    ASSERT_TRUE(frames({&carol}, [&] { return carol.count(bobIn) == 1 && client->GetCurState() == chat; }));
    ASSERT_TRUE(frames({&carol}, [&] { return chat->GetView() == LumoraStateChat::VIEW_CHAT; }));

    // The kick goes through the gloox room beneath carol's room object, with the reason that must
    // come back in bob's message.
    carolsRooms.back()->GetRoom()->kick("bob", "too loud");
    ASSERT_TRUE(frames({&carol}, [&] { return chat->GetView() == LumoraStateChat::VIEW_MESSAGE; }));
    EXPECT_STREQ(chat->GetMessageBox()->GetText(), "You were removed from the room.\nReason: too loud");
    // The room has to be gone from the chat screen as well as from view; otherwise the later
    // invitation would be taken as one to a room already open and bob would not join again.
    EXPECT_FALSE(chat->IsInRoom(room.c_str()));
    EXPECT_EQ(chat->RoomCount(), 1);
    EXPECT_EQ(chat->Tabs().Current()->GetJid(), "1-bob" + DOMAIN);
    // A press and release close the message and bring back the chat view, now on bob's own room.
    touch(240, 160, true);
    touch(240, 160, false);
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_CHAT);

    carolsRooms.back()->Invite("bob", "come back", "Carol");
    ASSERT_TRUE(cardWith(1));
    shownCard()->OnMenuItemClicked(LumoraStateChatInvitation::ID_ACCEPT);
    EXPECT_EQ(chat->RoomCount(), 2);
    ASSERT_TRUE(frames({&carol}, [&] { return carol.count(bobIn) == 2; })) << "bob joins carol's room again";
    EXPECT_EQ(chat->Tabs().Current()->GetJid(), room);
}

TEST_F(ProsodyInvitationScreen, WithEightRoomsAcceptDeclinesAndSaysWhyUntilTheNextPress)
{
    LumoraStateChat* chat = openChat();
    // openChat() made the first room, and n from 2 to 8 adds seven more, which makes eight. The
    // wait in each round lets one room open before the next is asked for.
    for (int n = 2; n <= 8; ++n) {
        chat->OnMenuItemClicked(LumoraStateChat::ID_NEW_ROOM);
        ASSERT_TRUE(frames({&carol}, [&] { return chat->GetView() == LumoraStateChat::VIEW_CHAT; })) << n;
    }
    invite("1-carol");
    ASSERT_TRUE(cardWith(1));
    LumoraStateChatInvitation* card = shownCard();
    test::OutgoingLog sent;
    sent.attach(LumoraState::m_gl_chat->GetClient());
    card->OnMenuItemClicked(LumoraStateChatInvitation::ID_ACCEPT);
    // Accepting at the limit sends carol a refusal, so she is not left without an answer, and the
    // chat keeps its eight rooms.
    EXPECT_EQ(sent.containing("<decline").size(), 1u);
    EXPECT_EQ(chat->RoomCount(), 8);
    EXPECT_TRUE(card->IsNoticeShown());
    EXPECT_STREQ(card->GetMessageBox()->GetText(), text(206));
    // The queue is empty now, and without the notice an update would take the card away, as it
    // does after the last decline.
    client->Update();
    EXPECT_EQ(client->GetCurState(), card) << "the notice stays until the next press";
    touch(240, 160, true);
    touch(240, 160, false);
    EXPECT_EQ(client->GetCurState(), chat);
    sent.detach();
}

TEST_F(ProsodyInvitationScreen, AnInvitationToPlaySignsOutAndStartsTheGame)
{
    acceptInvitationToPlay();
}

TEST_F(ProsodyInvitationScreen, AnInvitationToPlayStartsTheGameAlsoWhenTheSignOutFails)
{
    ASSERT_TRUE(standin->start({"--host", STANDIN_HOST, "--refuse", "17:42"}));
    acceptInvitationToPlay();
}

TEST_F(ProsodyInvitationScreen, OnTheEditScreenAnInvitationClosesItFirst)
{
    // Sixteen characters hold the screen's limit of 15 and the closing zero.
    char typed[16] = "";
    client->PushLumoraState(new LumoraStateEdit(client.get(), "Name", typed, false, 15));
    ASSERT_EQ(client->GetCurState()->State(), LumoraState::STATE_EDIT);
    invite("1-carol");
    // The edit screen ticks no services: the chat is read here for it.
    ASSERT_TRUE(frames({&carol}, [&] {
        LumoraState::m_gl_chat->Update();
        return shownCard() != nullptr;
    }));
    // The page and not the edit screen lies beneath the card, so the edit screen was taken off the
    // stack and not just covered.
    EXPECT_EQ(shownCard()->GetLastState(), page);
    EXPECT_EQ(client->GetStackTop(), 3) << "sign-in page, page, card";
}

TEST_F(ProsodyInvitationScreen, AcceptingWithOthersWaitingMovesThemToTheVisibleCard)
{
    invite("1-carol");
    invite("2-carol");
    ASSERT_TRUE(cardWith(2));
    LumoraStateChatInvitation* first = shownCard();
    // This accepts 2-carol, the newest. 1-carol is still waiting, so the chat opens above the
    // first card and a new card for 1-carol opens above the chat.
    first->OnMenuItemClicked(LumoraStateChatInvitation::ID_ACCEPT);

    LumoraStateChatInvitation* second = shownCard();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    // New invitations go to the card the client holds as pending. It must now be the visible one;
    // if it were still the first, later invitations would land on a card hidden beneath the chat.
    EXPECT_EQ(client->GetPendingInvitation(), second);
    EXPECT_TRUE(first->Queue().IsEmpty());
    EXPECT_EQ(second->Queue().Count(), 1);
    EXPECT_EQ(second->Queue().Top()->room, "1-carol" + DOMAIN);
    LumoraStateChat* chat = client->GetChatState();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->Tabs().Current()->GetJid(), "2-carol" + DOMAIN);
    EXPECT_EQ(second->GetLastState(), chat);

    // A later invitation joins the card on show.
    invite("3-carol");
    ASSERT_TRUE(frames({&carol}, [&] { return second->Queue().Count() == 2; }));
    EXPECT_TRUE(first->Queue().IsEmpty());
    EXPECT_TRUE(stackDistinct());
    EXPECT_EQ(shownCard(), second);

    // Two refusals empty the queue that held 3-carol and 1-carol, and the chat beneath the card
    // comes to the top.
    second->OnMenuItemClicked(LumoraStateChatInvitation::ID_DECLINE);
    second->OnMenuItemClicked(LumoraStateChatInvitation::ID_DECLINE);
    ASSERT_TRUE(frames({&carol}, [&] { return client->GetCurState() == chat; }));
    EXPECT_EQ(client->GetPendingInvitation(), nullptr);

    // Leaving the chat takes the emptied card beneath it along.
    chat->OnMenuItemClicked(LumoraStateChat::ID_EXIT);
    chat->OnMenuItemClicked(LumoraStateChat::ID_YES);
    client->Update();
    EXPECT_EQ(client->GetCurState(), page);
    EXPECT_EQ(invitationScreensOnStack(), 0);
    EXPECT_TRUE(stackDistinct());
}

} // namespace
