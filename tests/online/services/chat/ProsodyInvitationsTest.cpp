// Invitations with the inviting player's name, declines and one-to-one
// messages on a real server.

#include "online/services/chat/ChatTestSupport.h"

#include "services/chat/KorvoChatRoom.h"
#include "services/chat/KorvoChatSessionHandler.h"

#include <gloox/gloox.h>
#include <gloox/message.h>

#include <memory>

namespace {

using test::ChatUser;
using test::pumpUntil;
using test::ROOM;

// Drives two facades against one real server: Alice opens a room and invites, Bob's room observer
// records the invitation, and his decline travels back through the room. What arrived is read from
// the recorded observer lines, what was sent from an OutgoingLog whose stanzas are parsed again.
// Waits name both users, because pumpUntil updates just the facades it is given.
class ProsodyInvitations : public test::ProsodyChatTest
{
protected:
    // The room is handed back once its configuration result is in, since others can be let in only
    // when the service has made it. A timeout is an EXPECT here, as an ASSERT cannot return from a
    // function with a result, so the caller gets the room even then.
    std::unique_ptr<lumora::KorvoChatRoom> openAlicesRoom(ChatUser& alice)
    {
        std::unique_ptr<lumora::KorvoChatRoom> room(alice.chat.CreateChatRoom("1-Alice", "Alice"));
        EXPECT_TRUE(pumpUntil({&alice}, [&] { return alice.saw(std::string("ChatRoomConfigResult ") + ROOM + " ok"); }));
        return room;
    }
};

TEST_F(ProsodyInvitations, InviteeGetsReasonAndInvitorNameAsWritten)
{
    const struct {
        const char* reason;
        const char* name;
    } cases[] = {{"r", "Alice"}, {"", "Alice"}, {"r", ""}};

    ChatUser alice, bob;
    signIn(alice, "alice");
    signIn(bob, "bob");
    auto room = openAlicesRoom(alice);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("reason '") + c.reason + "' name '" + c.name + "'");
        // A log for each pass, so the search for the invite below finds this pass's stanza alone;
        // its destructor detaches it while Alice's client still stands.
        test::OutgoingLog log;
        log.attach(alice.chat.GetClient());
        // Without this the last pass's invitation would end the wait at once and stand as an extra
        // line in the comparison.
        bob.rooms.clear();
        room->Invite("bob", c.reason, c.name);
        ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.count("ChatRoomInvitation") > 0; }));
        // The fields are room, invitor, reason, one that stays empty in every case, and name.
        // Reason "r" with name "Alice" ends in "|r||Alice", an empty reason in "|||Alice", an
        // empty name in "|r||".
        EXPECT_EQ(bob.rooms.calls, std::vector<std::string>{std::string("ChatRoomInvitation ") + ROOM +
                                                            "|" + ROOM + "/Alice|" + c.reason + "||" + c.name});
        // The one call is the ChatConnected of signing in; a session would have added a second.
        EXPECT_TRUE(bob.events.calls.size() == 1u) << "the invitation opened no session";

        // The room forwards it as from Alice in the room. Alice's own stanza:
        // x with the invite, then invitorName beside it.
        const auto sent = log.containing("<invite");
        ASSERT_EQ(sent.size(), 1u);
        // The parsed stanza owns the whole tree, so the tag pointers taken from it below hold only
        // as long as it lives.
        test::ParsedStanza stanza(sent[0]);
        const gloox::Tag* message = stanza.tag();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->name(), "message");
        EXPECT_EQ(message->findAttribute("to"), ROOM);
        const gloox::TagList children = message->children();
        // An empty name leaves the invitorName element out altogether, so x is then the only
        // child.
        ASSERT_EQ(children.size(), *c.name ? 2u : 1u);
        const gloox::Tag* x = children.front();
        EXPECT_EQ(x->name(), "x");
        EXPECT_EQ(x->xmlns(), gloox::XMLNS_MUC_USER);
        const gloox::Tag* invite = x->findChild("invite");
        ASSERT_NE(invite, nullptr);
        EXPECT_EQ(invite->findAttribute("to"), "bob@localhost");
        // An empty reason likewise gives no element rather than an empty one, which is why its
        // text is read only under the check that follows.
        EXPECT_EQ(invite->findChild("reason") != nullptr, *c.reason != 0);
        if (*c.reason) {
            EXPECT_EQ(invite->findChild("reason")->cdata(), c.reason);
        }
        EXPECT_EQ(invite->findChild("continue"), nullptr);
        if (*c.name) {
            EXPECT_EQ(children.back()->name(), "invitorName");
            EXPECT_EQ(children.back()->cdata(), c.name);
            EXPECT_TRUE(children.back()->attributes().empty());
        }
        EXPECT_EQ(message->findChild("body"), nullptr);
    }
}

TEST_F(ProsodyInvitations, NoInvitationLeavesAnUnjoinedRoom)
{
    ChatUser alice, bob;
    signIn(alice, "alice");
    signIn(bob, "bob");
    auto room = openAlicesRoom(alice);
    test::OutgoingLog log;
    log.attach(alice.chat.GetClient());
    room->Leave();
    room->Invite("bob", "r", "Alice");
    // A count of zero straight after the call would prove nothing, as an invitation could still be
    // on its way; settling first makes the absence count.
    ASSERT_TRUE(test::settle({&alice, &bob}));
    EXPECT_TRUE(log.containing("<invite").empty());
    EXPECT_EQ(bob.count("ChatRoomInvitation"), 0);
}

TEST_F(ProsodyInvitations, RejectingSendsTheRoomADeclineToTheInvitorsBareJid)
{
    ChatUser alice, bob;
    signIn(alice, "alice");
    signIn(bob, "bob");
    auto room = openAlicesRoom(alice);
    room->Invite("bob", "r", "Alice");
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.count("ChatRoomInvitation") > 0; }));

    test::OutgoingLog log;
    log.attach(bob.chat.GetClient());
    EXPECT_EQ(bob.chat.RejectRoomInvitation("1-Alice@conference.localhost", "Alice@localhost/KorvoChat", "Bob"), 1);
    // No pumping is needed before this, since the stanza is logged during the call itself.
    const auto sent = log.containing("<decline");
    ASSERT_EQ(sent.size(), 1u);
    test::ParsedStanza stanza(sent[0]);
    ASSERT_NE(stanza.tag(), nullptr);
    EXPECT_EQ(stanza.tag()->findAttribute("to"), ROOM);
    const gloox::Tag* x = stanza.tag()->findChild("x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->xmlns(), gloox::XMLNS_MUC_USER);
    ASSERT_NE(x->findChild("decline"), nullptr);
    EXPECT_EQ(x->findChild("decline")->findAttribute("to"), "alice@localhost");
    // The short-lived room never joined.
    EXPECT_TRUE(log.containing("<presence").empty());
    ASSERT_TRUE(test::settle({&alice, &bob}));
    // The count matches by prefix, so a presence of Bob in any state would show up here.
    EXPECT_EQ(alice.count("ChatRoomPresence " + std::string(ROOM) + "|Bob"), 0);
}

// The server's default rooms hide real addresses: the invitation names Alice
// by her address in the room. Bob's decline goes to that address, nick as
// written, and the room hands it to Alice, whose room observer hears of it.
TEST_F(ProsodyInvitations, ADeclineReachesAnInvitorTheRoomNamedByHerNick)
{
    ChatUser alice, bob;
    signIn(alice, "alice");
    signIn(bob, "bob");
    auto room = openAlicesRoom(alice);
    room->Invite("bob", "r", "");
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.count("ChatRoomInvitation") > 0; }));
    const std::string inviter = std::string(ROOM) + "/Alice";
    ASSERT_EQ(bob.rooms.calls, std::vector<std::string>{std::string("ChatRoomInvitation ") + ROOM + "|" + inviter +
                                                         "|r||"});

    test::OutgoingLog log;
    log.attach(bob.chat.GetClient());
    // Here the part after the slash is the nick and has to stay: cut to the bare address, the
    // invitor would be the room itself.
    EXPECT_EQ(bob.chat.RejectRoomInvitation(ROOM, inviter.c_str(), "Bob"), 1);
    const auto sent = log.containing("<decline");
    ASSERT_EQ(sent.size(), 1u);
    test::ParsedStanza stanza(sent[0]);
    ASSERT_NE(stanza.tag(), nullptr);
    EXPECT_EQ(stanza.tag()->findAttribute("to"), ROOM);
    const gloox::Tag* x = stanza.tag()->findChild("x");
    ASSERT_NE(x, nullptr);
    ASSERT_NE(x->findChild("decline"), nullptr);
    EXPECT_EQ(x->findChild("decline")->findAttribute("to"), inviter);

    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.count("ChatRoomInvitationDecline") > 0; }));
    // Bob is not in the room, so the decline names him by his bare address and not by a nick.
    EXPECT_EQ(alice.count(std::string("ChatRoomInvitationDecline ") + ROOM + "|bob@localhost"), 1);
}

// Rooms whose names are long or beyond ASCII have addresses longer than 63
// bytes (the name is cut to 63, the address never): the decline names the
// room and the invitor whole, and reaches her.
TEST_F(ProsodyInvitations, ADeclineFromARoomWithALongOrAccentedAddressReachesTheInvitor)
{
    // Forty letters of two bytes each make 80 bytes. A cut at 63 would fall inside the 32nd
    // letter, as 31 of them fill 62.
    std::string accented;
    for (int i = 0; i < 40; ++i)
        accented += "\xC3\xA9";
    const std::string names[] = {std::string(80, 'r'), accented};

    ChatUser alice, bob;
    signIn(alice, "alice");
    signIn(bob, "bob");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::unique_ptr<lumora::KorvoChatRoom> room(alice.chat.CreateChatRoom(name.c_str(), "Alice"));
        // The address is asked of the room, because the cut name means it cannot be put together
        // from the name given.
        const std::string jid = room->GetJid();
        // Guards the test's own premise: 63 letters and "@conference.localhost" make 84 bytes, and
        // an address within the limit would show nothing about long ones.
        EXPECT_GT(jid.size(), static_cast<size_t>(lumora::KorvoChat::ROOM_JID_MAX));
        ASSERT_TRUE(pumpUntil({&alice}, [&] { return alice.saw("ChatRoomConfigResult " + jid + " ok"); }));
        // Both lists are emptied, as the first room's invitation and decline would otherwise
        // satisfy the second room's waits.
        alice.rooms.clear();
        bob.rooms.clear();
        room->Invite("bob", "r", "Alice");
        ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.count("ChatRoomInvitation") > 0; }));
        const std::string inviter = jid + "/Alice";
        ASSERT_EQ(bob.rooms.calls,
                  std::vector<std::string>{"ChatRoomInvitation " + jid + "|" + inviter + "|r||Alice"});

        test::OutgoingLog log;
        log.attach(bob.chat.GetClient());
        EXPECT_EQ(bob.chat.RejectRoomInvitation(jid.c_str(), inviter.c_str(), "Bob"), 1);
        const auto sent = log.containing("<decline");
        ASSERT_EQ(sent.size(), 1u);
        test::ParsedStanza stanza(sent[0]);
        ASSERT_NE(stanza.tag(), nullptr);
        EXPECT_EQ(stanza.tag()->findAttribute("to"), jid);
        ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.count("ChatRoomInvitationDecline") > 0; }));
        EXPECT_EQ(alice.count("ChatRoomInvitationDecline " + jid + "|bob@localhost"), 1);
        room->Leave();
    }
}

// Carol writes to Bob with no room between them. Bob's chat observer records a ChatSession line
// when a sender's session opens and a ChatMessage line for each body reported, and his session
// handler keeps the records.
class ProsodySessions : public test::ProsodyChatTest
{
};

TEST_F(ProsodySessions, FirstMessageOpensTheSenderSessionThenEachBodyIsReported)
{
    ChatUser bob, carol;
    signIn(bob, "bob");
    signIn(carol, "carol");

    // A message without a body (a chat state only) tells nothing but may open the session.
    gloox::Message stateOnly(gloox::Message::Chat, gloox::JID("bob@localhost/KorvoChat"));
    // Sent through the client directly, since SendChatMessage takes just a name and a text.
    carol.chat.GetClient()->send(stateOnly);
    EXPECT_EQ(carol.chat.SendChatMessage("bob", "hello"), 1);
    gloox::Message second(gloox::Message::Chat, gloox::JID("bob@localhost/KorvoChat"), "again");
    carol.chat.GetClient()->send(second);
    // Three messages went out but only two have a body, so two reports are awaited.
    ASSERT_TRUE(pumpUntil({&bob, &carol}, [&] { return bob.count("ChatMessage") == 2; }));
    // Carol's ping is answered after her messages were taken, and Bob's after what was passed on
    // to him, so a late extra line would be in the list by now.
    ASSERT_TRUE(test::settle({&carol, &bob}));
    EXPECT_EQ(bob.events.calls, (std::vector<std::string>{"ChatConnected", "ChatSession carol@localhost",
                                                          "ChatMessage carol@localhost|hello",
                                                          "ChatMessage carol@localhost|again"}));
    ASSERT_NE(bob.chat.GetSessionHandler(), nullptr);
    EXPECT_EQ(bob.chat.GetSessionHandler()->GetSessionCount(), 1);
    // The record is found under the bare address, without the sender's resource.
    EXPECT_NE(bob.chat.GetSessionHandler()->FindSession("carol@localhost"), nullptr);
}

TEST_F(ProsodySessions, MessagesFromTwoThreadsOfOneUserShareOneRecord)
{
    ChatUser bob, carol;
    signIn(bob, "bob");
    signIn(carol, "carol");
    for (const char* thread : {"t1", "t2"}) {
        // The last two arguments are the subject and the thread; only the thread and the body
        // differ between the messages.
        gloox::Message message(gloox::Message::Chat, gloox::JID("bob@localhost/KorvoChat"), std::string("in ") + thread,
                               gloox::EmptyString, thread);
        carol.chat.GetClient()->send(message);
    }
    ASSERT_TRUE(pumpUntil({&bob, &carol}, [&] { return bob.count("ChatMessage") == 2; }));
    // A record for each thread would have reported two sessions.
    EXPECT_EQ(bob.count("ChatSession"), 1);
    EXPECT_TRUE(bob.saw("ChatMessage carol@localhost|in t1"));
    EXPECT_TRUE(bob.saw("ChatMessage carol@localhost|in t2"));
    EXPECT_EQ(bob.chat.GetSessionHandler()->GetSessionCount(), 1);
}

TEST_F(ProsodySessions, OnlyChatAndGroupchatMessagesOpenSessions)
{
    ChatUser bob, carol;
    signIn(bob, "bob");
    signIn(carol, "carol");
    const struct {
        gloox::Message::MessageType type;
        const char* body;
        bool reported;
    } cases[] = {
        {gloox::Message::Normal, "normal", false},
        {gloox::Message::Headline, "headline", false},
        // Not from a room bob is in: taken like a one-to-one message.
        {gloox::Message::Groupchat, "groupchat", true},
    };
    for (const auto& c : cases) {
        gloox::Message message(c.type, gloox::JID("bob@localhost/KorvoChat"), c.body);
        carol.chat.GetClient()->send(message);
    }
    // The groupchat message goes last and is the one expected to end this wait; settling
    // afterwards gives a wrongly reported one time to appear.
    ASSERT_TRUE(pumpUntil({&bob, &carol}, [&] { return bob.count("ChatMessage") > 0; }));
    ASSERT_TRUE(test::settle({&carol, &bob}));
    for (const auto& c : cases)
        EXPECT_EQ(bob.saw(std::string("ChatMessage carol@localhost|") + c.body), c.reported) << c.body;
    EXPECT_EQ(bob.count("ChatSession carol@localhost"), 1);
}

} // namespace
