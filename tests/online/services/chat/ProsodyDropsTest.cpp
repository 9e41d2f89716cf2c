// A lost server, a sign-in elsewhere and signing out: what is reported, and
// that rooms then let go of the client without sending.

#include "online/services/chat/ChatTestSupport.h"

#include "services/chat/KorvoChatRoom.h"
#include "services/chat/MUCRoom.h"

#include <gloox/gloox.h>

#include <memory>

namespace {

using test::ChatUser;
using test::pumpUntil;
using test::ROOM;

class ProsodyDrops : public test::ProsodyChatTest
{
};

TEST_F(ProsodyDrops, LostServerIsReportedAndTheRoomThenLeavesWithoutSending)
{
    ChatUser alice;
    signIn(alice, "alice");
    std::unique_ptr<lumora::KorvoChatRoom> room(alice.chat.CreateChatRoom("1-Alice", "Alice"));
    ASSERT_TRUE(pumpUntil({&alice}, [&] { return alice.saw(std::string("ChatRoomPresence ") + ROOM + "|Alice 1"); }));
    test::OutgoingLog log;
    log.attach(alice.chat.GetClient());

    server->stop();
    ASSERT_TRUE(pumpUntil({&alice}, [&] { return alice.count("ChatDisconnect") > 0; }));
    EXPECT_EQ(alice.count("ChatDisconnect"), 1);
    EXPECT_NE(alice.events.calls.back(), "ChatDisconnect 0");
    EXPECT_FALSE(alice.chat.IsConnected());
    // The library answered the server's closing of the stream; from here on nothing goes out.
    log.sent.clear();

    room->Leave();
    EXPECT_FALSE(room->GetRoom()->joined());
    EXPECT_FALSE(room->GetRoom()->linked());
    room->SendChatMessage("lost");
    room->Invite("bob", "r", "Alice");
    room.reset();
    alice.chat.Update();
    EXPECT_TRUE(log.sent.empty()) << log.sent.front();
}

TEST_F(ProsodyDrops, LeavingWhileConnectedSendsTheUnavailablePresence)
{
    ChatUser alice;
    signIn(alice, "alice");
    std::unique_ptr<lumora::KorvoChatRoom> room(alice.chat.CreateChatRoom("1-Alice", "Alice"));
    ASSERT_TRUE(pumpUntil({&alice}, [&] { return alice.saw(std::string("ChatRoomPresence ") + ROOM + "|Alice 1"); }));
    test::OutgoingLog log;
    log.attach(alice.chat.GetClient());
    room->Leave();
    const auto sent = log.containing("<presence");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("type='unavailable'"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(std::string("to='") + ROOM + "/Alice'"), std::string::npos) << sent[0];
    EXPECT_TRUE(room->GetRoom()->linked());
    // Deleting a room already left sends nothing more.
    room.reset();
    EXPECT_EQ(log.containing("<presence").size(), 1u);
}

TEST_F(ProsodyDrops, SigningInElsewhereEndsTheFirstStreamWithAConflict)
{
    ChatUser first, second;
    signIn(first, "alice");
    ASSERT_EQ(second.chat.Login("Alice", "pw"), 1);
    ASSERT_TRUE(pumpUntil({&first, &second}, [&] { return second.saw("ChatConnected") && first.count("ChatDisconnect"); }));
    EXPECT_EQ(first.events.calls,
              (std::vector<std::string>{"ChatConnected", "ChatDisconnect " + std::to_string(gloox::ConnStreamError)}));
    ASSERT_NE(first.chat.GetClient(), nullptr);
    EXPECT_EQ(first.chat.GetClient()->streamError(), gloox::StreamErrorConflict);
    EXPECT_FALSE(first.chat.IsConnected());
    EXPECT_TRUE(second.chat.IsConnected());
}

TEST_F(ProsodyDrops, LogoutSendsNothingAndForgetsTheClient)
{
    ChatUser alice, bob;
    signIn(alice, "alice");
    signIn(bob, "bob");
    std::unique_ptr<lumora::KorvoChatRoom> room(alice.chat.CreateChatRoom("1-Alice", "Alice"));
    // The room takes others once the service has made it.
    ASSERT_TRUE(pumpUntil({&alice}, [&] { return alice.saw(std::string("ChatRoomConfigResult ") + ROOM + " ok"); }));
    std::unique_ptr<lumora::KorvoChatRoom> bobRoom(bob.chat.CreateChatRoom("1-Alice", "Bob"));
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.saw(std::string("ChatRoomPresence ") + ROOM + "|Alice 1"); }));

    test::OutgoingLog log;
    log.attach(alice.chat.GetClient());
    alice.chat.Logout();
    log.forgetClient();
    EXPECT_TRUE(log.sent.empty()) << log.sent.front();
    EXPECT_EQ(alice.count("ChatDisconnect"), 0);
    EXPECT_EQ(alice.chat.GetClient(), nullptr);
    EXPECT_FALSE(alice.chat.IsConnected());
    // The screens leave their rooms after the chat is gone.
    room->Leave();
    room.reset();
    alice.chat.Update();
    // The server notices the closed stream on its own.
    EXPECT_TRUE(pumpUntil({&bob}, [&] { return bob.saw(std::string("ChatRoomPresence ") + ROOM + "|Alice 5"); }));
}

} // namespace
