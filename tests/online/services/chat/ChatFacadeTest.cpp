// The chat facade apart from the server: its configuration, lower-casing,
// the presence numbering it reports, and the subscription bookkeeping.

#include "online/services/CallWatchdog.h"
#include "online/services/ChatResolver.h"
#include "online/services/KorvoClock.h"
#include "online/services/RecordingObserver.h"
#include "online/services/SilentServer.h"
#include "online/services/UnansweredHost.h"
#include "TempDir.h"

#include "services/chat/KorvoChat.h"

#include <gloox/rosteritem.h>
#include <gtest/gtest.h>

#include <csignal>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs in a fresh working folder holding the given oconf.bar (none for null).
class ChatFacadeConfig : public ::testing::Test
{
protected:
    void useConfig(const char* text)
    {
        if (text)
            folder.write("oconf.bar", text);
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
        previous = here;
        ASSERT_EQ(chdir(folder.root().c_str()), 0);
    }
    void TearDown() override
    {
        if (!previous.empty()) {
            EXPECT_EQ(chdir(previous.c_str()), 0);
        }
    }
    static std::string text(const char* value) { return value ? value : "(unset)"; }

    test::TempDir folder;
    std::string previous;
};

TEST_F(ChatFacadeConfig, ReadsTheThreeChatKeysOfTheServiceFile)
{
    const struct {
        const char* file;
        const char* server;
        const char* domain;
        const char* conference;
    } cases[] = {
        {"GGI: 42\nChatServer: 127.0.0.1\nChatDomian: localhost\nChatRoomDomian: conference.localhost\n", "127.0.0.1",
         "localhost", "conference.localhost"},
        // An empty server leaves the library to connect to the domain.
        {"ChatServer:\nChatDomian:  example.org\r\n", nullptr, "example.org", nullptr},
        {"ChatServer: one\nChatServer: two\n", "two", nullptr, nullptr},
        {"chatserver: lower\nChatDomain: misspelt the other way\n", nullptr, nullptr, nullptr},
        {"ChatDomian: before\n\nChatRoomDomian: after the empty line\n", nullptr, "before", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        folder.write("oconf.bar", c.file);
        if (previous.empty())
            useConfig(nullptr);
        lumora::KorvoChat chat;
        EXPECT_EQ(text(chat.GetServer()), text(c.server));
        EXPECT_EQ(text(chat.GetDomain()), text(c.domain));
        EXPECT_EQ(text(chat.GetConferenceDomain()), text(c.conference));
    }
}

TEST_F(ChatFacadeConfig, WithoutTheFileNothingIsSet)
{
    useConfig(nullptr);
    lumora::KorvoChat chat;
    EXPECT_EQ(chat.LoadConfig(), 0);
    EXPECT_EQ(chat.GetServer(), nullptr);
    EXPECT_EQ(chat.GetDomain(), nullptr);
    EXPECT_EQ(chat.GetConferenceDomain(), nullptr);
    // Set by hand: the domains keep even an empty text, the server does not.
    chat.SetDomain("");
    chat.SetServer("");
    EXPECT_STREQ(chat.GetDomain(), "");
    EXPECT_EQ(chat.GetServer(), nullptr);
}

TEST(ChatFacade, LowerCasesOnlyAsciiCapitalsWithinTheRoom)
{
    const struct {
        const char* source;
        int room;
        const char* lowered;
    } cases[] = {
        {"1-Alice", 64, "1-alice"}, {"ÄBC-Z[@", 64, "Äbc-z[@"}, {"ABCDEF", 4, "abc"}, {"", 8, ""}, {"AB", 1, ""},
    };
    for (const auto& c : cases) {
        char out[64] = "untouched";
        lumora::KorvoChat::ToLower(c.source, out, c.room);
        EXPECT_STREQ(out, c.lowered) << c.source;
    }
    char out[8] = "same";
    lumora::KorvoChat::ToLower(nullptr, out, 8);
    lumora::KorvoChat::ToLower("X", out, 0);
    EXPECT_STREQ(out, "same");
    lumora::KorvoChat::ToLower("X", nullptr, 8);
}

TEST(ChatFacade, NumbersPresenceForRoomsAndRoster)
{
    using P = gloox::Presence;
    const struct {
        P::PresenceType presence;
        int room;
        int roster;
    } cases[] = {
        {P::Available, 1, 1}, {P::Chat, 2, 2}, {P::Away, 3, 3},    {P::DND, 4, 4},     {P::XA, 3, 5},
        {P::Unavailable, 5, 6}, {P::Probe, 0, 0}, {P::Error, 0, 0}, {P::Invalid, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lumora::KorvoChat::RoomPresenceCode(c.presence), c.room) << c.presence;
        EXPECT_EQ(lumora::KorvoChat::RosterPresenceValue(c.presence), c.roster) << c.presence;
    }
}

TEST(ChatFacade, RosterPresenceIsReportedOncePerGroup)
{
    lumora::KorvoChat chat;
    test::RecordingObserver events;
    chat.RegisterChatObserver(&events);
    gloox::RosterItem friends("bob@localhost", "Bob");
    friends.setGroups({"Friends", "Team"});
    gloox::RosterItem nowhere("carol@localhost", "Carol");
    chat.handleRosterPresence(friends, "KorvoChat", gloox::Presence::Away, "");
    chat.handleRosterPresence(nowhere, "KorvoChat", gloox::Presence::Available, "");
    chat.handleRosterPresence(friends, "KorvoChat", gloox::Presence::Probe, "");
    EXPECT_EQ(events.calls, (std::vector<std::string>{"ChatRosterPresence bob@localhost|Bob|Friends 3",
                                                      "ChatRosterPresence bob@localhost|Bob|Team 3"}));
}

TEST(ChatFacade, SubscriptionAskedForIsAcceptedOnceOthersAreReported)
{
    lumora::KorvoChat chat;
    test::RecordingObserver events;
    chat.RegisterChatObserver(&events);
    chat.AddBuddy("bob@localhost", "Bob", "Old", "hello");
    chat.AddBuddy("bob@localhost", "Bobby", "Friends", "hello again");
    ASSERT_EQ(chat.GetPendingBuddyRequests().size(), 1u);
    EXPECT_EQ(chat.GetPendingBuddyRequests()[0].name, "Bobby");
    EXPECT_EQ(chat.GetPendingBuddyRequests()[0].group, "Friends");

    // Bob asks back: accepted, the request is gone; a second ask is reported.
    EXPECT_TRUE(chat.handleSubscriptionRequest(gloox::JID("bob@localhost/KorvoChat"), "please"));
    EXPECT_TRUE(chat.GetPendingBuddyRequests().empty());
    EXPECT_TRUE(events.calls.empty());
    EXPECT_TRUE(chat.handleSubscriptionRequest(gloox::JID("bob@localhost/KorvoChat"), "please"));
    EXPECT_TRUE(chat.handleSubscriptionRequest(gloox::JID("carol@localhost"), "me too"));
    EXPECT_EQ(events.calls, (std::vector<std::string>{"ChatBuddyRequest bob@localhost|please",
                                                      "ChatBuddyRequest carol@localhost|me too"}));
    EXPECT_TRUE(chat.handleUnsubscriptionRequest(gloox::JID("carol@localhost"), ""));
    EXPECT_EQ(events.calls.size(), 2u);
}

} // namespace

namespace {

// A chat whose server goes away mid-send must see the error in its
// disconnect handler: the default broken-pipe signal would end the game.
// The pipe is ignored once per process, so the check runs in a fresh one:
// an earlier sign-in in this binary would otherwise decide the answer.
int signInAndReadBrokenPipeHandler()
{
    std::signal(SIGPIPE, SIG_DFL);
    {
        lumora::KorvoChat chat;
        chat.SetServer("127.0.0.1");
        chat.SetDomain("localhost");
        chat.Login("bob", "pw");
        chat.Logout();
    }
    struct sigaction now = {};
    if (sigaction(SIGPIPE, nullptr, &now) != 0)
        return 2;
    return now.sa_handler == SIG_IGN ? 0 : 1;
}

TEST(ChatFacade, SigningInLeavesABrokenPipeToTheConnection)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(signInAndReadBrokenPipeHandler()), testing::ExitedWithCode(0), "");
}

} // namespace

namespace {

// A chat server that takes the connection and then says nothing, or only
// the start of its stream: the sign-in is given up once its time on the
// client's clock is over, reported once as a server that cannot be reached,
// its connection is closed, and nothing the server says later is read.
TEST(ChatSignInDeadline, AServerThatTakesTheConnectionAndStopsIsGivenUpOnTheClientsClock)
{
    const char* const address = "127.0.0.13";
    const struct {
        const char* name;
        const char* opening;
    } servers[] = {
        {"silent", ""},
        {"half an opening", "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                            "xmlns:stream='http://etherx.jabber.org/streams' id='1' fr"},
    };
    for (const auto& s : servers) {
        SCOPED_TRACE(s.name);
        test::KorvoClock clock(1000);
        test::SilentServer server(address, lumora::KorvoChat::CHAT_PORT, s.opening);
        ASSERT_TRUE(server.listening());
        lumora::KorvoChat chat;
        chat.SetServer(address);
        chat.SetDomain("localhost");
        test::RecordingObserver events;
        chat.RegisterChatObserver(&events);
        testing::internal::CaptureStdout();
        const int connected = chat.Login("bob", "pw");
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(connected, 1);
        ASSERT_TRUE(test::SilentServer::waitFor([&] { return server.accepted() == 1; }));
        // Once the server has heard the client's own opening, whatever the
        // server sent on taking the connection is there for the next read.
        ASSERT_TRUE(test::SilentServer::waitFor([&] {
            chat.Update();
            return server.heard() > 0;
        })) << "the client opens its stream";
        chat.Update();
        EXPECT_TRUE(events.calls.empty());
        EXPECT_TRUE(chat.IsSigningIn());

        clock.advance(lumora::KorvoChat::SIGN_IN_TIMEOUT_MS);
        chat.Update();
        EXPECT_TRUE(events.calls.empty()) << "not before its time";
        clock.advance(1);
        chat.Update();
        EXPECT_EQ(events.calls, std::vector<std::string>{"ChatDisconnect " +
                                                         std::to_string(lumora::KorvoChat::SIGN_IN_TIMED_OUT)});
        EXPECT_FALSE(chat.IsConnected());
        EXPECT_FALSE(chat.IsSigningIn());
        EXPECT_TRUE(test::SilentServer::waitFor([&] { return server.closedByPeer() == 1; }))
            << "the connection is closed";

        server.sendToAll("</stream:stream>");
        for (int frame = 0; frame < 20; ++frame)
            chat.Update();
        EXPECT_EQ(events.calls.size(), 1u);
    }
}

} // namespace

namespace {

// A chat host that never answers the connection (its SYNs dropped, as on a
// dead or captive network): no call holds the frame while the connection is
// tried, and the wait ends either way the player can end it. Past the
// sign-in's time on the client's clock it is reported once as a server that
// cannot be reached; on Back (Logout) nothing is reported. Either way the
// connection still trying is closed.
TEST(ChatSignInDeadline, AHostThatNeverAnswersTheConnectionHoldsNoFrameAndIsGivenUp)
{
    // An address no other suite listens on: suites of other locks run beside it.
    const char* const address = "127.0.0.15";
    // A call that blocks is cut off by the watchdog at this deadline (the
    // kernel alone would wait about two minutes); one that does not block
    // returns long before it, however busy the machine.
    const int callLimitMs = 2000;
    const std::string timedOut = "ChatDisconnect " + std::to_string(lumora::KorvoChat::SIGN_IN_TIMED_OUT);
    const struct {
        const char* ending;
        bool back;
        std::vector<std::string> reported;
    } endings[] = {
        {"the sign-in's time runs out", false, {timedOut}},
        {"Back", true, {}},
    };
    test::UnansweredHost host(address, lumora::KorvoChat::CHAT_PORT);
    ASSERT_TRUE(host.ready());
    for (const auto& e : endings) {
        SCOPED_TRACE(e.ending);
        test::KorvoClock clock(1000);
        test::CallWatchdog watchdog(callLimitMs);
        lumora::KorvoChat chat;
        chat.SetServer(address);
        chat.SetDomain("localhost");
        test::RecordingObserver events;
        chat.RegisterChatObserver(&events);

        int connected = -1;
        testing::internal::CaptureStdout();
        const long loginMs = watchdog.run([&] { connected = chat.Login("bob", "pw"); });
        testing::internal::GetCapturedStdout();
        EXPECT_LT(loginMs, callLimitMs) << "Login waits for the connection";
        ASSERT_EQ(connected, 1);
        EXPECT_TRUE(chat.IsSigningIn());
        ASSERT_EQ(host.connectsTrying(), 1) << "the connection is under way, unanswered";

        // A second of the client's clock a frame.
        long longestUpdateMs = 0;
        for (uint32_t waited = 0; waited < lumora::KorvoChat::SIGN_IN_TIMEOUT_MS; waited += 1000) {
            longestUpdateMs = std::max(longestUpdateMs, watchdog.run([&] { chat.Update(); }));
            clock.advance(1000);
        }
        EXPECT_LT(longestUpdateMs, callLimitMs) << "Update waits for the connection";
        EXPECT_TRUE(events.calls.empty()) << "not before its time";
        EXPECT_TRUE(chat.IsSigningIn());
        EXPECT_EQ(host.connectsTrying(), 1);

        if (e.back) {
            chat.Logout();
        } else {
            clock.advance(1);
            EXPECT_LT(watchdog.run([&] { chat.Update(); }), callLimitMs);
        }
        EXPECT_EQ(events.calls, e.reported);
        EXPECT_FALSE(chat.IsConnected());
        EXPECT_FALSE(chat.IsSigningIn());
        EXPECT_EQ(host.connectsTrying(), 0) << "the connection still trying is closed";
        for (int frame = 0; frame < 5; ++frame)
            chat.Update();
        EXPECT_EQ(events.calls, e.reported);
    }
}

} // namespace

namespace {

// A chat host whose name server never answers, or answers that there is no
// such name: no call holds the frame while the name is looked up. A lookup
// never answered ends with the sign-in's time on the client's clock,
// reported once as a server that cannot be reached, or on Back (Logout)
// without a word; a name without an address is reported as the library
// reports it, at the next frames. Either way the lookup's thread is all
// that is left, and it ends with the lookup.
TEST(ChatSignInDeadline, ANameNeverLookedUpHoldsNoFrameAndIsGivenUp)
{
    const int callLimitMs = 2000;
    const std::string timedOut = "ChatDisconnect " + std::to_string(lumora::KorvoChat::SIGN_IN_TIMED_OUT);
    const struct {
        const char* ending;
        const char* server;
        bool back;
        std::vector<std::string> reported;
    } endings[] = {
        {"the sign-in's time runs out", "chat.stuck", false, {timedOut}},
        {"Back", "chat.stuck", true, {}},
        {"no such name", "chat.nowhere", false, {"ChatDisconnect " + std::to_string(gloox::ConnDnsError)}},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.ending);
        test::ChatResolver resolver;
        resolver.neverAnswer("chat.stuck");
        test::KorvoClock clock(1000);
        test::CallWatchdog watchdog(callLimitMs);
        lumora::KorvoChat chat;
        chat.SetServer(e.server);
        chat.SetDomain("localhost");
        test::RecordingObserver events;
        chat.RegisterChatObserver(&events);

        int connected = -1;
        testing::internal::CaptureStdout();
        const long loginMs = watchdog.run([&] { connected = chat.Login("bob", "pw"); });
        testing::internal::GetCapturedStdout();
        // A wait for the name would last the resolver's own limit: once is enough to tell.
        ASSERT_LT(loginMs, callLimitMs) << "Login waits for the name";
        if (std::string(e.server) == "chat.nowhere") {
            // A lookup over before Login looks is reported inside it, as a
            // refusal on this machine is; otherwise at the next frames.
            EXPECT_EQ(connected, events.calls.empty() ? 1 : 0);
            EXPECT_TRUE(test::SilentServer::waitFor([&] {
                chat.Update();
                return !events.calls.empty();
            })) << "the name server's answer is heard";
        } else {
            EXPECT_EQ(connected, 1);
            ASSERT_TRUE(test::SilentServer::waitFor([&] { return resolver.waiting() == 1; }));
            // A second of the client's clock a frame.
            for (uint32_t waited = 0; waited < lumora::KorvoChat::SIGN_IN_TIMEOUT_MS; waited += 1000) {
                ASSERT_LT(watchdog.run([&] { chat.Update(); }), callLimitMs) << "Update waits for the name";
                clock.advance(1000);
            }
            EXPECT_TRUE(events.calls.empty()) << "not before its time";
            EXPECT_TRUE(chat.IsSigningIn());
            if (e.back) {
                EXPECT_LT(watchdog.run([&] { chat.Logout(); }), callLimitMs);
            } else {
                clock.advance(1);
                EXPECT_LT(watchdog.run([&] { chat.Update(); }), callLimitMs);
            }
        }
        EXPECT_EQ(events.calls, e.reported);
        EXPECT_FALSE(chat.IsConnected());
        for (int frame = 0; frame < 5; ++frame)
            chat.Update();
        EXPECT_EQ(events.calls, e.reported);
        EXPECT_LE(resolver.threadsStarted(), 1);
        resolver.release();
        EXPECT_TRUE(resolver.endedThreads());
    }
}

} // namespace
