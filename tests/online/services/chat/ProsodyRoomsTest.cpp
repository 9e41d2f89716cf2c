// Rooms on a real server: joining, talking, who comes and goes, leaving.

#include "online/services/chat/ChatTestSupport.h"

#include "services/chat/KorvoChatRoom.h"
#include "services/chat/MUCRoom.h"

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
        std::unique_ptr<lumora::KorvoChatRoom> room(alice.chat.CreateChatRoom("1-Alice", "Alice"));
        EXPECT_TRUE(pumpUntil({&alice}, [&] {
            return alice.saw(std::string("ChatRoomConfigResult ") + ROOM + " ok") &&
                   alice.saw(std::string("ChatRoomPresence ") + ROOM + "|Alice 1");
        }));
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
    test::pumpFor({&alice, &bob}, 300);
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
// hears of it once, the room no longer counts as joined, and nobody in the
// room saw him. A failed message in a room he is in is no refusal.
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
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.count("ChatRoomJoinRefused") > 0; }));
    test::pumpFor({&alice, &bob}, 200);
    EXPECT_EQ(bob.rooms.calls, std::vector<std::string>{std::string("ChatRoomJoinRefused ") + ROOM + " " +
                                                        std::to_string(gloox::StanzaErrorRegistrationRequired)});
    EXPECT_FALSE(refused->GetRoom()->joined());
    EXPECT_EQ(alice.count(std::string("ChatRoomPresence ") + ROOM + "|Bob"), 0);

    // Alice's line to a nick nobody has comes back as an error: she stays in.
    alice.rooms.clear();
    gloox::Message stray(gloox::Message::Chat, gloox::JID(std::string(ROOM) + "/Nobody"), "hello?");
    alice.chat.GetClient()->send(stray);
    test::pumpFor({&alice}, 300);
    EXPECT_EQ(alice.count("ChatRoomJoinRefused"), 0);
    EXPECT_TRUE(own->GetRoom()->joined());
}

} // namespace
