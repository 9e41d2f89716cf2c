// The device's own connection to an X display, against a stand-in server: it
// sends the user's cookie for the display, holds a connection the server
// accepts, gives the server's reason for a refusal, connects again when the
// server closes it unanswered (it was resetting), waits for a server slow to
// answer and says so once, and gives up only on a server silent for its
// limit since its last byte (the tests shorten it).

#include "device/XDisplayConnection.h"

#include "DeviceTestSupport.h"
#include "StandInXServer.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using vuz::XDisplayConnection;
using namespace std::chrono_literals;

// The limit of silence shortened, and the wait said soon.
const XDisplayConnection::Patience SHORT{300ms, 100ms};

TEST(XDisplayConnection, ParsesDisplayNames)
{
    const struct
    {
        const char* display;
        bool valid;
        bool local;
        const char* host;
        int number;
    } cases[] = {
        {":0", true, true, "", 0},
        {":12.3", true, true, "", 12},
        {"unix:5", true, true, "", 5},
        {"unix/:5", true, true, "", 5},
        {"localhost:10.0", true, false, "localhost", 10},
        {"tcp/:2", true, false, "localhost", 2},
        {"inet6/::1:4", true, false, "::1", 4},
        {"nowhere.invalid:0", true, false, "nowhere.invalid", 0},
        {"", false, false, "", 0},
        {"screen", false, false, "", 0},
        {":", false, false, "", 0},
        {":x", false, false, "", 0},
        {":0.", false, false, "", 0},
        {":0.x", false, false, "", 0},
        {":123456", false, false, "", 0},
        {"decnet/host:0", false, false, "", 0},
        // No TCP port that far up.
        {"localhost:60000", false, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        XDisplayConnection::Address address;
        ASSERT_EQ(XDisplayConnection::parse(c.display, address), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(address.local, c.local);
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.number, c.number);
    }
}

std::string hostName()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

TEST(XDisplayConnection, SendsTheUsersCookieForTheDisplay)
{
    const unsigned LOCAL = test::X_FAMILY_LOCAL;
    const unsigned WILD = test::X_FAMILY_WILD;
    const std::string cookie = "0123456789abcdef";
    test::TempDir dir;
    test::StandInXServer server({test::StandInXServer::SUCCESS, test::StandInXServer::SUCCESS, test::StandInXServer::SUCCESS,
                          test::StandInXServer::SUCCESS});
    ASSERT_TRUE(server.listening());
    const std::string number = server.display().substr(1);
    const struct
    {
        const char* what;
        std::string file;
        std::string sent;
    } cases[] = {
        {"this host's entry for the display",
         test::xAuthorityEntry(LOCAL, hostName(), "1", "another display's cookie") +
             test::xAuthorityEntry(LOCAL, hostName(), number, cookie),
         cookie},
        {"an entry for every display", test::xAuthorityEntry(WILD, "", "", cookie), cookie},
        {"another host's entry only", test::xAuthorityEntry(LOCAL, "elsewhere", number, cookie), ""},
        {"no file", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.file.empty() ? dir.path("missing") : dir.write("authority", c.file);
        const test::ScopedVariable authority("XAUTHORITY", path.c_str());
        XDisplayConnection connection;
        EXPECT_EQ(connection.open(server.display()), XDisplayConnection::ACCEPTED) << connection.reason();
        EXPECT_TRUE(connection.isOpen());
    }
    std::vector<std::string> sent;
    for (const auto& c : cases)
        sent.push_back(c.sent);
    EXPECT_EQ(server.cookies(), sent);
    EXPECT_EQ(server.names(), (std::vector<std::string>{"MIT-MAGIC-COOKIE-1", "MIT-MAGIC-COOKIE-1", "", ""}));
}

TEST(XDisplayConnection, NamesWhatTheServerAnswered)
{
    using S = test::StandInXServer;
    const struct
    {
        const char* what;
        std::vector<S::Answer> answers;
        std::string reason;
        XDisplayConnection::Outcome outcome;
        std::string said;
        std::size_t connects;
    } cases[] = {
        {"accepted", {S::SUCCESS}, "", XDisplayConnection::ACCEPTED, "", 1},
        {"refused", {S::FAIL}, "Authorization required, but no authorization protocol specified\n",
         XDisplayConnection::REFUSED, "Authorization required, but no authorization protocol specified", 1},
        {"asks to authenticate", {S::AUTHENTICATE}, "Try again", XDisplayConnection::REFUSED, "Try again", 1},
        {"refused without a reason", {S::FAIL}, "", XDisplayConnection::REFUSED, "", 1},
        // The reason goes into one line on a terminal.
        {"refused with control characters", {S::FAIL}, "first\nsecond\t\x1b[2J", XDisplayConnection::REFUSED,
         "first second  [2J", 1},
        // A server resetting as its last client left closes the connections it took.
        {"closed, then accepted", {S::CLOSE, S::CLOSE, S::SUCCESS}, "", XDisplayConnection::ACCEPTED, "", 3},
        {"closed every time", {S::CLOSE, S::CLOSE, S::CLOSE, S::SUCCESS}, "", XDisplayConnection::NO_SERVER,
         "the connection was closed unanswered", XDisplayConnection::CONNECTS},
        {"never answers", {S::SILENT, S::SUCCESS}, "", XDisplayConnection::NO_SERVER, "no answer within 300 ms", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::StandInXServer server(c.answers, c.reason);
        ASSERT_TRUE(server.listening());
        // A server that answers gets the game's own patience, the silent
        // one the short limit.
        const bool silent = c.answers.front() == S::SILENT;
        XDisplayConnection connection;
        int waitsSaid = 0;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(connection.open(server.display(), [&] { ++waitsSaid; }, silent ? SHORT : XDisplayConnection::Patience()),
                  c.outcome);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(connection.reason(), c.said);
        if (silent) {
            EXPECT_EQ(waitsSaid, 1);
            EXPECT_GE(took, SHORT.silence) << "given up before its limit";
            EXPECT_LT(took, 5s) << "the limit was not kept";
        }
        EXPECT_EQ(connection.isOpen(), c.outcome == XDisplayConnection::ACCEPTED);
        connection.close();
        EXPECT_EQ(server.cookies().size(), c.connects);
    }
}

// The server answers only once the wait has been said, past the word's
// time; whatever time the wait takes, the connection is accepted, and the
// word is said once.
TEST(XDisplayConnection, AServerSlowToAnswerIsWaitedForAndTheWaitIsSaidOnce)
{
    test::StandInXServer server({test::StandInXServer::HELD});
    ASSERT_TRUE(server.listening());
    XDisplayConnection connection;
    int waitsSaid = 0;
    // The word not said, the server is silent until the limit.
    const XDisplayConnection::Patience patience{10s, 50ms};
    EXPECT_EQ(connection.open(server.display(),
                              [&] {
                                  ++waitsSaid;
                                  server.release();
                              },
                              patience),
              XDisplayConnection::ACCEPTED)
        << connection.reason();
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(waitsSaid, 1);
}

// A server at the end of a slow link refuses a byte at a time: each
// silence is a tenth of the limit, the whole answer more than twice it. It
// is waited for to its last byte, the silence counted from the byte before.
TEST(XDisplayConnection, TheSilenceCountsFromTheServersLastByteNotTheStart)
{
    using S = test::StandInXServer;
    const XDisplayConnection::Patience patience{std::chrono::milliseconds(10 * S::DRIBBLE_GAP_MS), 60s};
    const std::string reason = "slow, but there";
    test::StandInXServer server({S::DRIBBLED}, reason);
    ASSERT_TRUE(server.listening());
    XDisplayConnection connection;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(connection.open(server.display(), nullptr, patience), XDisplayConnection::REFUSED)
        << connection.reason();
    EXPECT_EQ(connection.reason(), reason);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GT(took.count(), 2 * patience.silence.count()) << "the whole answer came within the limit";
}

TEST(XDisplayConnection, SaysWhyNothingAnswered)
{
    const test::StandInXServer closed({});
    ASSERT_TRUE(closed.listening());
    const std::string unserved = closed.display();
    const struct
    {
        std::string display;
        XDisplayConnection::Outcome outcome;
        std::string said;
    } cases[] = {
        {unserved, XDisplayConnection::NO_SERVER,
         "/tmp/.X11-unix/X" + unserved.substr(1) + ": No such file or directory"},
        {"nowhere.invalid:0", XDisplayConnection::HOST_UNKNOWN, ""},
        {"screen", XDisplayConnection::NOT_A_DISPLAY_NAME, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        XDisplayConnection connection;
        EXPECT_EQ(connection.open(c.display), c.outcome);
        if (c.outcome == XDisplayConnection::HOST_UNKNOWN)
            EXPECT_FALSE(connection.reason().empty());
        else
            EXPECT_EQ(connection.reason(), c.said);
        EXPECT_FALSE(connection.isOpen());
    }
}

} // namespace
