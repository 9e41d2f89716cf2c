// Rooms on a real server: joining, talking, who comes and goes, leaving.

#include "online/services/chat/ChatTestSupport.h"

#include "services/chat/KorvoChatRoom.h"
#include "services/chat/MUCRoom.h"
#include "services/chat/RoomLoss.h"

#include <gloox/message.h>

#include <memory>

namespace {

using test::ChatUser;
using test::pumpUntil;
using test::ROOM;

class ProsodyRooms : public test::ProsodyChatTest
{
protected:
    // Alice opens her own room and waits until the service has made it.
    std::unique_ptr<lumora::KorvoChatRoom> openAlicesRoom(ChatUser& alice)
    {
        EXPECT_FALSE(alice.chat.IsRoomPending());
        std::unique_ptr<lumora::KorvoChatRoom> room(alice.chat.CreateChatRoom("1-Alice", "Alice"));
        EXPECT_TRUE(alice.chat.IsRoomPending()) << "the join is out";
        EXPECT_TRUE(pumpUntil({&alice}, [&] {
            return alice.saw(std::string("ChatRoomConfigResult ") + ROOM + " ok") &&
                   alice.saw(std::string("ChatRoomPresence ") + ROOM + "|Alice 1");
        }));
        EXPECT_FALSE(alice.chat.IsRoomPending()) << "the room answered";
        return room;
    }
};

TEST_F(ProsodyRooms, CreatingJoinsTheLowerCasedRoomUnderTheNickAsGiven)
{
    ChatUser alice;
    signIn(alice, "Alice");
    auto room = openAlicesRoom(alice);
    ASSERT_TRUE(room);
    EXPECT_STREQ(room->GetName(), "1-alice");
    EXPECT_STREQ(room->GetJid(), ROOM);
    EXPECT_EQ(room->GetRoom()->nick(), "Alice");
    EXPECT_TRUE(room->GetRoom()->joined());
    // Room events go to the room observer only.
    EXPECT_EQ(alice.events.calls, std::vector<std::string>{"ChatConnected"});
    EXPECT_EQ(alice.rooms.calls.front(), std::string("ChatRoomPresence ") + ROOM + "|Alice 1");
}

TEST_F(ProsodyRooms, MessagesReachEveryoneInTheRoomAndLeavingIsSeen)
{
    ChatUser alice, bob;
    signIn(alice, "alice");
    signIn(bob, "bob");
    auto aliceRoom = openAlicesRoom(alice);
    std::unique_ptr<lumora::KorvoChatRoom> bobRoom(bob.chat.AcceptRoomInvitation("1-Alice@Conference.localhost", "Bob"));
    ASSERT_TRUE(bobRoom);
    EXPECT_STREQ(bobRoom->GetName(), "1-alice");
    EXPECT_STREQ(bobRoom->GetJid(), ROOM);
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] {
        return alice.saw(std::string("ChatRoomPresence ") + ROOM + "|Bob 1") &&
               bob.saw(std::string("ChatRoomPresence ") + ROOM + "|Bob 1");
    }));
    // Everyone already there is announced to the newcomer.
    EXPECT_TRUE(bob.saw(std::string("ChatRoomPresence ") + ROOM + "|Alice 1"));

    aliceRoom->SendChatMessage("hi");
    const std::string message = std::string("ChatRoomMessage ") + ROOM + "|Alice|hi";
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.saw(message) && bob.saw(message); }));
    // Room traffic goes to the rooms, never to one-to-one sessions.
    EXPECT_EQ(alice.count("ChatSession") + bob.count("ChatSession") + bob.count("ChatMessage"), 0);

    bobRoom->Leave();
    EXPECT_FALSE(bobRoom->GetRoom()->joined());
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.saw(std::string("ChatRoomPresence ") + ROOM + "|Bob 5"); }));
    bobRoom.reset();

    // A room left takes no more messages from its object.
    alice.rooms.clear();
    aliceRoom->Leave();
    aliceRoom->SendChatMessage("nobody hears");
    ASSERT_TRUE(test::settle({&alice, &bob}));
    EXPECT_EQ(alice.count("ChatRoomMessage"), 0);
}

TEST_F(ProsodyRooms, ReportedPresenceKeepsTheScreensParticipantList)
{
    ChatUser alice, bob;
    signIn(alice, "alice");
    signIn(bob, "bob");
    auto aliceRoom = openAlicesRoom(alice);
    std::unique_ptr<lumora::KorvoChatRoom> bobRoom(bob.chat.CreateChatRoom("1-alice", "Bob"));
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.saw(std::string("ChatRoomPresence ") + ROOM + "|Bob 1"); }));
    bobRoom->Leave();
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.saw(std::string("ChatRoomPresence ") + ROOM + "|Bob 5"); }));

    // What the chat screen does with each presence report of its room.
    for (const std::string& call : alice.rooms.calls) {
        const std::string prefix = std::string("ChatRoomPresence ") + ROOM + "|";
        if (call.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = call.substr(prefix.size());
        const size_t space = rest.rfind(' ');
        aliceRoom->OnParticipantPresence(rest.substr(0, space).c_str(), std::stoi(rest.substr(space + 1)));
    }
    ASSERT_EQ(aliceRoom->GetParticipantCount(), 1);
    EXPECT_EQ(aliceRoom->GetParticipant(0)->name, "Alice");
    EXPECT_EQ(aliceRoom->GetParticipant(0)->status, 1);
}

// A room that lets members only in refuses bob's join: the room observer
// hears that it is closed to him, once, the room no longer counts as joined,
// and nobody in the room saw him. A failed message in a room he is in is no
// refusal.
TEST_F(ProsodyRooms, ARefusedJoinIsReportedOnceAndLeavesTheRoomUnjoined)
{
    ChatUser alice, bob;
    signIn(alice, "alice");
    signIn(bob, "bob");
    auto own = openAlicesRoom(alice);
    test::makeMembersOnly(*own);
    ASSERT_TRUE(pumpUntil({&alice}, [&] { return alice.count(std::string("ChatRoomConfigResult ") + ROOM) == 2; }));
    ASSERT_TRUE(alice.saw(std::string("ChatRoomConfigResult ") + ROOM + " ok"));

    std::unique_ptr<lumora::KorvoChatRoom> refused(bob.chat.CreateChatRoom("1-alice", "Bob"));
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.count("ChatRoomLost") > 0; }));
    ASSERT_TRUE(test::settle({&alice, &bob}));
    EXPECT_EQ(bob.rooms.calls,
              std::vector<std::string>{std::string("ChatRoomLost ") + ROOM + " " + std::to_string(lumora::ROOM_CLOSED) + " "});
    EXPECT_FALSE(refused->GetRoom()->joined());
    EXPECT_FALSE(refused->IsJoinPending());
    EXPECT_EQ(alice.count(std::string("ChatRoomPresence ") + ROOM + "|Bob"), 0);

    // Alice's line to a nick nobody has comes back as an error: she stays in.
    alice.rooms.clear();
    gloox::Message stray(gloox::Message::Chat, gloox::JID(std::string(ROOM) + "/Nobody"), "hello?");
    alice.chat.GetClient()->send(stray);
    ASSERT_TRUE(test::settle({&alice}));
    EXPECT_EQ(alice.count("ChatRoomLost"), 0);
    EXPECT_TRUE(own->GetRoom()->joined());
}

// Names with spaces, letters beyond ASCII and bytes of no character open
// rooms that others join and talk in: the address is built as the chat's
// rules allow, and reads back the same from the server.
TEST_F(ProsodyRooms, NamesOfAnyLettersOpenRoomsOthersJoin)
{
    ChatUser alice, bob;
    signIn(alice, "alice");
    signIn(bob, "bob");
    struct Case
    {
        std::string name;
        std::string shown;
        std::string nick;
    } cases[] = {
        {"bob smith", "1-bob smith", "bob smith"},
        {"ZO\xC3\x8B_\xC3\x9Cn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC", "1-zo\xC3\xAB_\xC3\xBCn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC",
         "ZO\xC3\x8B_\xC3\x9Cn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC"},
        {"bo\xFF" "b", "1-bo?b", "bo?b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nick);
        std::unique_ptr<lumora::KorvoChatRoom> own(alice.chat.CreateChatRoom(("1-" + c.name).c_str(), c.name.c_str()));
        ASSERT_TRUE(own);
        EXPECT_STREQ(own->GetName(), c.shown.c_str());
        const std::string jid = own->GetJid();
        // In, and the new room is open to others.
        ASSERT_TRUE(pumpUntil({&alice}, [&] {
            return alice.saw("ChatRoomPresence " + jid + "|" + c.nick + " 1") &&
                   alice.saw("ChatRoomConfigResult " + jid + " ok");
        }));
        EXPECT_FALSE(own->IsJoinPending());

        std::unique_ptr<lumora::KorvoChatRoom> guest(bob.chat.AcceptRoomInvitation(jid.c_str(), "Bob"));
        EXPECT_STREQ(guest->GetName(), c.shown.c_str());
        own->SendChatMessage("hi");
        ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.saw("ChatRoomMessage " + jid + "|" + c.nick + "|hi"); }));
        EXPECT_EQ(alice.count("ChatRoomLost") + bob.count("ChatRoomLost"), 0);
        guest->Leave();
        own->Leave();
    }
}

// A join nobody answers (an address on the users' own domain, where the
// server drops it) is given up by the client's own clock: the room is left
// and the observer hears why, once.
TEST_F(ProsodyRooms, AJoinNobodyAnswersIsGivenUpByTheClientsClock)
{
    ChatUser alice;
    signIn(alice, "alice");
    alice.chat.SetConferenceDomain(test::ProsodyServer::DOMAIN);
    test::OutgoingLog sent;
    sent.attach(alice.chat.GetClient());
    std::unique_ptr<lumora::KorvoChatRoom> room(alice.chat.CreateChatRoom("1-alice", "Alice"));
    ASSERT_EQ(sent.containing("to='1-alice@localhost/Alice'").size(), 1u) << "the join went out";
    // The server answers the ping that followed the join, before the clock jumps.
    ASSERT_TRUE(test::settle({&alice}));

    clock.advance(lumora::KorvoChat::JOIN_TIMEOUT_MS);
    ASSERT_TRUE(test::settle({&alice})) << "the server had its say";
    EXPECT_TRUE(room->IsJoinPending());
    EXPECT_EQ(alice.count("ChatRoomLost"), 0);

    clock.advance(1);
    alice.chat.Update();
    EXPECT_EQ(alice.rooms.calls, std::vector<std::string>{"ChatRoomLost 1-alice@localhost " +
                                                          std::to_string(lumora::ROOM_NO_ANSWER) + " "});
    EXPECT_FALSE(room->GetRoom()->joined());
    EXPECT_EQ(sent.containing("type='unavailable'").size(), 1u) << "the room is left";
    ASSERT_TRUE(test::settle({&alice}));
    EXPECT_EQ(alice.count("ChatRoomLost"), 1);
    sent.detach();
}

// Bob asks in under alice's own nick and is refused as such. Then alice
// puts him out of her room: he hears how, with her reason, his room is left,
// and a later join lets him in again; after a ban the room is closed to him.
TEST_F(ProsodyRooms, BeingRefusedOrPutOutIsToldHowAndTheRoomCanBeJoinedAgain)
{
    ChatUser alice, bob;
    signIn(alice, "alice");
    signIn(bob, "bob");
    auto own = openAlicesRoom(alice);
    std::unique_ptr<lumora::KorvoChatRoom> guest(bob.chat.AcceptRoomInvitation(ROOM, "Alice"));
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.count("ChatRoomLost") > 0; }));
    EXPECT_EQ(bob.rooms.calls, std::vector<std::string>{std::string("ChatRoomLost ") + ROOM + " " +
                                                        std::to_string(lumora::ROOM_NICK_TAKEN) + " "});

    const std::string bobIn = std::string("ChatRoomPresence ") + ROOM + "|Bob 1";
    guest.reset(bob.chat.AcceptRoomInvitation(ROOM, "Bob"));
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.count(bobIn) == 1; }));

    bob.rooms.clear();
    own->GetRoom()->kick("Bob", "too loud");
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.count("ChatRoomLost") > 0; }));
    ASSERT_TRUE(test::settle({&alice, &bob}));
    EXPECT_EQ(bob.rooms.calls, std::vector<std::string>{std::string("ChatRoomLost ") + ROOM + " " +
                                                        std::to_string(lumora::ROOM_KICKED) + " too loud"});
    EXPECT_FALSE(guest->GetRoom()->joined());

    guest.reset(bob.chat.AcceptRoomInvitation(ROOM, "Bob"));
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.count(bobIn) == 2; })) << "bob is let in again";

    bob.rooms.clear();
    own->GetRoom()->ban("Bob", "spam");
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.count("ChatRoomLost") > 0; }));
    EXPECT_EQ(bob.rooms.calls.back(),
              std::string("ChatRoomLost ") + ROOM + " " + std::to_string(lumora::ROOM_BANNED) + " spam");
    guest.reset(bob.chat.AcceptRoomInvitation(ROOM, "Bob"));
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.count("ChatRoomLost") > 1; }));
    EXPECT_EQ(bob.rooms.calls.back(), std::string("ChatRoomLost ") + ROOM + " " + std::to_string(lumora::ROOM_CLOSED) + " ");
    EXPECT_EQ(alice.count(bobIn), 2);
}

} // namespace
