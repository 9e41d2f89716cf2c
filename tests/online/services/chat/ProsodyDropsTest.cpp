// A lost server, a sign-in elsewhere and signing out: what is reported, and
// that rooms then let go of the client without sending; a server that stops
// answering, found out by the pings.

#include "online/services/chat/ChatTestSupport.h"

#include "services/chat/ChatLiveness.h"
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

namespace {

using test::ChatUser;
using test::pumpUntil;

// The pings the client sent, in the log of what it sent.
long pingsIn(const test::OutgoingLog& log)
{
    return static_cast<long>(log.containing("urn:xmpp:ping").size());
}

class ProsodyLiveness : public test::ProsodyChatTest
{
protected:
    void TearDown() override
    {
        server->thaw();
        test::ProsodyChatTest::TearDown();
    }

    // Signs the user in and into its room, and waits until the server has
    // answered everything so far.
    std::unique_ptr<lumora::KorvoChatRoom> inRoom(ChatUser& user, const char* name, const char* room)
    {
        signIn(user, name);
        std::unique_ptr<lumora::KorvoChatRoom> joined(user.chat.CreateChatRoom(room, name));
        EXPECT_TRUE(pumpUntil({&user}, [&] { return joined->GetRoom()->joined(); })) << name << " is not in " << room;
        EXPECT_TRUE(test::settle({&user}));
        return joined;
    }
};

// A server that stops where it is answers nothing and refuses nothing: the
// pings find it out on the client's clock, a while after its last answer
// when the player is idle, and at once after a line he sends or a room he
// asks to join, before the join's own time is up. The session then ends
// once, as a connection the server broke, no room is blamed, and the line
// the room never gave back stays with the room for the screen to tell.
TEST_F(ProsodyLiveness, AServerThatStopsAnsweringIsFoundOutByThePings)
{
    using lumora::ChatLiveness;
    const std::string lost = "ChatDisconnect " + std::to_string(lumora::KorvoChat::SERVER_SILENT);
    enum Doing { IDLE, SENDING_A_LINE, JOINING };
    const struct {
        const char* when;
        const char* user;
        Doing doing;
    } cases[] = {
        {"idle", "alice", IDLE},
        {"after a line", "bob", SENDING_A_LINE},
        {"after a join", "carol", JOINING},
    };
    const char* const line = "\\3\\anyone there?";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        ASSERT_TRUE(server->thaw());
        ChatUser user;
        const std::string roomName = std::string(c.user) + "-frozen";
        std::unique_ptr<lumora::KorvoChatRoom> room;
        if (c.doing == JOINING) {
            signIn(user, c.user);
            ASSERT_TRUE(test::settle({&user}));
        } else {
            room = inRoom(user, c.user, roomName.c_str());
            ASSERT_TRUE(room);
        }
        test::OutgoingLog log;
        log.attach(user.chat.GetClient());
        ASSERT_TRUE(server->freeze());

        // The session stood up at the clock's time; nothing has moved it.
        const uint32_t start = test::KorvoClock::now();
        if (c.doing == SENDING_A_LINE) {
            room->SendChatMessage(line);
            EXPECT_EQ(pingsIn(log), 1) << "the line is followed by a ping";
        } else if (c.doing == JOINING) {
            room.reset(user.chat.CreateChatRoom(roomName.c_str(), c.user));
            EXPECT_EQ(pingsIn(log), 1) << "the join is followed by a ping";
        } else {
            clock.set(start + ChatLiveness::PING_AFTER_MS - 1);
            user.chat.Update();
            EXPECT_EQ(pingsIn(log), 0) << "not before its time";
            clock.set(start + ChatLiveness::PING_AFTER_MS);
            user.chat.Update();
            EXPECT_EQ(pingsIn(log), 1);
        }
        clock.advance(ChatLiveness::ANSWER_WITHIN_MS);
        user.chat.Update();
        EXPECT_EQ(user.count("ChatDisconnect"), 0) << "not before its time";
        EXPECT_TRUE(user.chat.IsConnected());

        clock.advance(1);
        user.chat.Update();
        ASSERT_FALSE(user.events.calls.empty());
        EXPECT_EQ(user.events.calls.back(), lost);
        EXPECT_FALSE(user.chat.IsConnected());
        EXPECT_EQ(room->UnechoedLines(),
                  c.doing == SENDING_A_LINE ? std::vector<std::string>{line} : std::vector<std::string>{});
        // Past the join's time too, nothing more is reported.
        clock.advance(lumora::KorvoChat::JOIN_TIMEOUT_MS);
        for (int frame = 0; frame < 5; ++frame)
            user.chat.Update();
        EXPECT_EQ(user.count("ChatDisconnect"), 1);
        EXPECT_EQ(user.count("ChatRoomLost"), 0);
        EXPECT_EQ(pingsIn(log), 1);
        room->Leave();
    }
}

// A server that answers is pinged now and then, however long the session,
// and kept; a line the room gives back is no longer counted as unheard.
TEST_F(ProsodyLiveness, AServerThatAnswersIsPingedNowAndThenAndKept)
{
    using lumora::ChatLiveness;
    ChatUser alice;
    const std::unique_ptr<lumora::KorvoChatRoom> room = inRoom(alice, "alice", "lively");
    ASSERT_TRUE(room);
    test::OutgoingLog log;
    log.attach(alice.chat.GetClient());
    room->SendChatMessage("\\1\\hello");
    EXPECT_EQ(room->UnechoedLines(), std::vector<std::string>{"\\1\\hello"});
    ASSERT_TRUE(pumpUntil({&alice}, [&] { return alice.saw("ChatRoomMessage lively@conference.localhost|alice|\\1\\hello"); }));
    EXPECT_TRUE(room->UnechoedLines().empty());

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(test::settle({&alice}));
        // Longer than a ping's time since the last: its answer was read.
        clock.advance(ChatLiveness::PING_AFTER_MS + ChatLiveness::ANSWER_WITHIN_MS);
        const long before = pingsIn(log);
        alice.chat.Update();
        EXPECT_EQ(pingsIn(log), before + 1) << "one ping goes out";
        EXPECT_TRUE(alice.chat.IsConnected());
    }
    ASSERT_TRUE(test::settle({&alice}));
    EXPECT_EQ(alice.count("ChatDisconnect"), 0);
    EXPECT_TRUE(alice.chat.IsConnected());
}

} // namespace
