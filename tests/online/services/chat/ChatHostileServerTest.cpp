// A chat server of the test's own doing what no well-behaved one does, once
// the session stands: stanzas nested past any sense or without end, a stream
// error followed by a reset, and no more reading while the player writes.
// Each ends the session, reported once, without a call that holds the frame
// and without the game's stack or memory paying for it. A server that floods
// the stream is read a share a frame and kept while its bytes come.

#include "EndsWithin.h"
#include "online/services/CallWatchdog.h"
#include "online/services/KorvoClock.h"
#include "online/services/RecordingObserver.h"
#include "online/services/SilentServer.h"
#include "online/services/XmppStandin.h"

#include "services/chat/ChatConnection.h"
#include "services/chat/ChatLiveness.h"
#include "services/chat/ChatStreamGuard.h"
#include "services/chat/KorvoChat.h"
#include "services/chat/KorvoChatRoom.h"
#include "services/chat/LumoraClient.h"

#include <gloox/gloox.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::XmppStandin;

// Addresses of these tests' own.
const char* const NESTING_SERVER = "127.0.0.101";
const char* const RESETTING_SERVER = "127.0.0.102";
const char* const DEAF_SERVER = "127.0.0.103";
const char* const FLOODING_SERVER = "127.0.0.156";

// bob's chat facade meeting the server on `address`, and what it reports.
struct Bob
{
    lumora::KorvoChat chat;
    test::RecordingObserver events;
    test::RecordingObserver rooms;

    explicit Bob(const char* address)
    {
        chat.SetServer(address);
        chat.SetDomain("localhost");
        chat.SetConferenceDomain("conference.localhost");
        chat.RegisterChatObserver(&events);
        chat.RegisterChatRoomObserver(&rooms);
    }
    int count(const std::string& prefix) const
    {
        return static_cast<int>(std::count_if(events.calls.begin(), events.calls.end(), [&](const std::string& call) {
            return call.compare(0, prefix.size(), prefix) == 0;
        }));
    }
    // Frames until the condition holds, within the stand-in's deadline.
    bool until(const std::function<bool()>& done)
    {
        return test::SilentServer::waitFor([&] {
            chat.Update();
            return done();
        });
    }
    ::testing::AssertionResult signIn(XmppStandin& server)
    {
        if (!server.listening())
            return ::testing::AssertionFailure() << "the stand-in does not listen";
        if (chat.Login("bob", "pw") != 1)
            return ::testing::AssertionFailure() << "the connection did not start";
        if (!until([&] { return count("ChatConnected") == 1; }))
            return ::testing::AssertionFailure()
                   << "the session did not stand: " << ::testing::PrintToString(events.calls);
        return ::testing::AssertionSuccess();
    }
};

const std::string CHAT_FROM_CAROL = "<message from='carol@localhost/home' type='chat'><body>";

std::string chatLine(const std::string& body, const std::string& inside = "")
{
    return CHAT_FROM_CAROL + body + "</body>" + inside + "</message>";
}

// The stream's own element is its first level and a message its second: a
// message's children reach the bound MAX_DEPTH - 2 levels further in. A
// stanza fills its room when its text does.
TEST(ChatHostileServer, AStanzaPastTheBoundsEndsTheStreamBeforeTheLibraryReadsIt)
{
    const int deepest = lumora::ChatStreamGuard::MAX_DEPTH;
    const size_t room = lumora::ChatStreamGuard::MAX_STANZA_BYTES;
    const size_t framing = chatLine("").size();
    const struct {
        const char* why;
        std::string sent;
        const char* arrives;
    } cases[] = {
        {"nested as deep as may be", chatLine("edge", XmppStandin::nested(deepest - 2, true)), "edge"},
        {"one level deeper", chatLine("over", XmppStandin::nested(deepest - 1, true)), nullptr},
        {"100,000 levels deep", chatLine("deep", XmppStandin::nested(100000, true)), nullptr},
        {"150,000 levels deep, left open", CHAT_FROM_CAROL + "open</body>" + XmppStandin::nested(150000, false),
         nullptr},
        {"as long as a stanza may be", chatLine(std::string(room - framing, 'a')), "aaaa"},
        {"one byte longer", chatLine(std::string(room - framing + 1, 'a')), nullptr},
        {"without end", CHAT_FROM_CAROL + std::string(4 * room, 'a'), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        test::KorvoClock clock(1000);
        XmppStandin server(NESTING_SERVER);
        auto bob = std::make_unique<Bob>(NESTING_SERVER);
        ASSERT_TRUE(bob->signIn(server));
        server.send(c.sent + chatLine("after"));
        const auto answered = [&] {
            return bob->count("ChatMessage carol@localhost|after") || bob->count("ChatDisconnect");
        };
        ASSERT_TRUE(bob->until(answered)) << "neither the message after it nor the end of the stream came";
        if (c.arrives) {
            EXPECT_EQ(bob->count(std::string("ChatMessage carol@localhost|") + c.arrives), 1);
            EXPECT_EQ(bob->count("ChatDisconnect"), 0);
            EXPECT_TRUE(bob->chat.IsConnected());
        } else {
            // As a stream the library cannot read: the server is told why
            // and the stream closed.
            EXPECT_EQ(bob->events.calls.back(), "ChatDisconnect " + std::to_string(gloox::ConnParseError));
            EXPECT_EQ(bob->count("ChatDisconnect"), 1);
            EXPECT_EQ(bob->count("ChatMessage"), 0);
            EXPECT_FALSE(bob->chat.IsConnected());
            EXPECT_TRUE(test::SilentServer::waitFor([&] { return server.closedByPeer() == 1; }))
                << "the stream is closed";
            EXPECT_EQ(server.stanzas("error"), 1) << "the server hears of the policy it broke";
        }
        // Signing out, and the game's end, free what the library holds.
        bob->chat.Logout();
        bob.reset();
    }
}

// The library reads the server's stream error, and answers it on a
// connection the server has reset already: a write that fails while the
// stream's end is reported. The player hears of one lost server, whose
// error still tells a sign-in from elsewhere.
TEST(ChatHostileServer, AStreamErrorFollowedByAResetIsReportedOnce)
{
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        test::KorvoClock clock(1000);
        XmppStandin server(RESETTING_SERVER);
        Bob bob(RESETTING_SERVER);
        ASSERT_TRUE(bob.signIn(server));
        server.sendAndReset("<stream:error><conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/></stream:error>");
        // The reset is there before the client reads the error.
        ASSERT_TRUE(test::SilentServer::waitFor([&] { return server.allSent(); }));
        ASSERT_TRUE(bob.until([&] { return bob.count("ChatDisconnect") > 0; }));
        for (int frame = 0; frame < 10; ++frame)
            bob.chat.Update();
        EXPECT_EQ(bob.count("ChatDisconnect"), 1) << ::testing::PrintToString(bob.events.calls);
        ASSERT_NE(bob.chat.GetClient(), nullptr);
        EXPECT_EQ(bob.chat.GetClient()->streamError(), gloox::StreamErrorConflict);
        // However late a second report of the library's comes, it is not passed on.
        bob.chat.onDisconnect(gloox::ConnIoError);
        EXPECT_EQ(bob.count("ChatDisconnect"), 1);
    }
}

// A server that takes the session and then reads nothing more, while the
// player joins rooms and sends lines: the kernel's buffers fill and the
// rest waits, no call holds the frame, and past the liveness deadline on
// the client's clock the session ends once as a server gone, the rooms
// keeping the lines it never took.
TEST(ChatHostileServer, AServerThatStopsReadingHoldsNoFrameAndIsFoundGone)
{
    // A write that waits would hold the test's thread past every check,
    // into the room's leave and the stream's end.
    const test::EndsWithin deadline("the session with a server that stopped reading", std::chrono::seconds(30));
    test::KorvoClock clock(1000);
    XmppStandin server(DEAF_SERVER, 4096);
    Bob bob(DEAF_SERVER);
    ASSERT_TRUE(bob.signIn(server));
    auto* connection = dynamic_cast<lumora::ChatConnection*>(bob.chat.GetClient()->connectionImpl());
    ASSERT_NE(connection, nullptr);
    server.stopReading();

    // The kernel grows its buffer to megabytes for a peer that stops
    // reading: long lines fill it sooner.
    std::vector<std::unique_ptr<lumora::KorvoChatRoom>> rooms;
    const std::string line = "\\3\\" + std::string(64 * 1024, 'w');
    test::CallWatchdog watchdog(1000);
    long longest = 0;
    for (int n = 0; n < 1000 && connection->Queued() < 16 * 1024; ++n) {
        const long took = watchdog.run([&] {
            if (n % 10 == 0 && rooms.size() < 8)
                rooms.emplace_back(bob.chat.CreateChatRoom(("room" + std::to_string(n)).c_str(), "bob"));
            else
                rooms.back()->SendChatMessage(line.c_str());
            bob.chat.Update();
        });
        longest = std::max(longest, took);
    }
    EXPECT_LT(longest, 1000) << "a frame was held";
    ASSERT_GE(connection->Queued(), 16u * 1024) << "the kernel took everything";
    EXPECT_LE(connection->Queued(), lumora::ChatConnection::MAX_QUEUED_BYTES);
    EXPECT_EQ(bob.count("ChatDisconnect"), 0);

    clock.advance(lumora::ChatConnection::DRAIN_WITHIN_MS);
    bob.chat.Update();
    EXPECT_EQ(bob.count("ChatDisconnect"), 0) << "not before its time";
    clock.advance(1);
    EXPECT_LT(watchdog.run([&] { bob.chat.Update(); }), 1000) << "ending the stream held the frame";
    EXPECT_EQ(bob.events.calls.back(), "ChatDisconnect " + std::to_string(lumora::KorvoChat::SERVER_SILENT));
    EXPECT_EQ(bob.count("ChatDisconnect"), 1);
    EXPECT_FALSE(bob.chat.IsConnected());
    EXPECT_TRUE(bob.chat.HasUnechoedLines());
    for (auto& room : rooms)
        room->Leave();
}

// A flood of lines whose end outlasts a ping's time on a slow machine's
// clock (a second a frame): each frame reads its share of what waits, the
// ping's answer comes after the flood, and the session stays while the
// server's bytes come.
TEST(ChatHostileServer, AServerThatFloodsIsReadAShareAFrameAndKeptWhileItsBytesCome)
{
    test::KorvoClock clock(1000);
    XmppStandin server(FLOODING_SERVER);
    Bob bob(FLOODING_SERVER);
    ASSERT_TRUE(bob.signIn(server));
    auto* connection = dynamic_cast<lumora::ChatConnection*>(bob.chat.GetClient()->connectionImpl());
    ASSERT_NE(connection, nullptr);

    // Long lines: the bytes, not the stanzas, make the flood.
    const int LINES = 1500;
    std::string flood;
    for (int n = 1; n <= LINES; ++n)
        flood += chatLine(std::string(1000, 'w') + std::to_string(n));
    server.send(flood);
    // A ping goes out now; its answer comes after the flood.
    bob.chat.OnAnswerAwaited();

    const std::string last = "ChatMessage carol@localhost|" + std::string(1000, 'w') + std::to_string(LINES);
    int frames = 0;
    int fullFrames = 0;
    ASSERT_TRUE(bob.until([&] {
        ++frames;
        EXPECT_LE(connection->LastRead(), lumora::ChatConnection::READ_BYTES);
        fullFrames += connection->LastRead() == lumora::ChatConnection::READ_BYTES;
        clock.advance(1000);
        return bob.count(last) == 1 || bob.count("ChatDisconnect") > 0;
    })) << "neither the flood's last line nor the end of the session came";
    EXPECT_EQ(bob.count("ChatDisconnect"), 0);
    EXPECT_TRUE(bob.chat.IsConnected());
    EXPECT_EQ(bob.count("ChatMessage"), LINES);
    ASSERT_GT(static_cast<uint32_t>(frames) * 1000, lumora::ChatLiveness::ANSWER_WITHIN_MS)
        << "the flood did not outlast a ping's time";
    EXPECT_GT(fullFrames, 0) << "no frame read its whole share while the flood waited";
}

} // namespace
