/*
 * Checks the HTTP exchange underneath the service, from framing a reply up to whole requests
 * against a scripted server on this machine. An exchange advances only when UpdateRequest is
 * called, so the helpers call it until the exchange ends or its socket reaches a wanted state.
 * KorvoHttp composes the request and owns the outcome, while its socket holds the state and the
 * connect step that the tests watch. Further tests cover the host lookups, whose cache is shared
 * by all sockets, and the firewall call made for a broadcast.
 */
#include "services/korvo/CPhoneSocket.h"
#include "services/korvo/KorvoHttp.h"

#include "online/services/ScriptedHttpServer.h"

#include "pdl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using lumora::CPhoneSocket;
using lumora::KorvoHttp;
using lumora::KorvoSocket;

namespace {

const std::string URL = "http://127.0.0.1/korvo/api.php";

// Calls step() a millisecond apart until done() holds; false past a
// deadline of real time (the peer's and the lookup thread's pace), generous
// for a busy machine.
template <typename Done, typename Step>
bool stepUntil(Done done, Step step)
{
    // A steady clock is used so that a change of the system time can neither cut the wait short
    // nor prolong it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs the exchange one step a millisecond until it ends.
void runToEnd(KorvoHttp& http)
{
    // A missed deadline is not reported here or in runUntil, so the callers check the state or the
    // response themselves before relying on it.
    stepUntil([&] { return !http.IsInProgress(); }, [&] { http.UpdateRequest(); });
}

// Runs the exchange until its socket is in the state.
void runUntil(KorvoHttp& http, int state)
{
    stepUntil([&] { return http.GetSocket()->GetState() == state; }, [&] { http.UpdateRequest(); });
}

// The length is passed as text so that a test can announce one that is negative, too large or
// simply untrue.
std::string replyHeader(const std::string& contentLength)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + contentLength + "\r\nConnection: close\r\n\r\n";
}

} // namespace

TEST(KorvoReplyFraming, HeaderAndLength)
{
    // The result is 1 once the header has ended, 0 while it has not, and -1 for a length that is
    // refused. On 1 the header is removed and the rest stays, even if shorter than announced: 4 of
    // 12 bytes in the first row. On 0 the text is left whole, so that more can be appended.
    struct Case {
        const char* name;
        std::string reply;
        int result;
        long long total;
        std::string body;
    } cases[] = {
        {"length on a middle line", "H\r\nContent-Length: 12\r\nX: y\r\n\r\nbody", 1, 12, "body"},
        {"length on the last line", "H\r\nContent-Length: 5\r\n\r\nhello", 1, 5, "hello"},
        {"no length", "H\r\nX: y\r\n\r\n", 1, 0, ""},
        {"header not ended", "H\r\nContent-Length: 5\r\n", 0, -7, "H\r\nContent-Length: 5\r\n"},
        {"negative length", "H\r\nContent-Length: -5\r\n\r\n", -1, -7, ""},
        {"unreadable length", "H\r\nContent-Length: x\r\n\r\n", -1, -7, ""},
        {"length past the limit", "H\r\nContent-Length: 99999999999999999999\r\n\r\n", -1, -7, ""},
        {"other case is not the length", "H\r\ncontent-length: 5\r\n\r\nhello", 1, 0, "hello"},
    };
    for (Case& c : cases) {
        // -7 is a value no row produces, so finding it afterwards shows that the total was not
        // written. A header without a length does write it, as 0.
        long long total = -7;
        std::string reply = c.reply;
        EXPECT_EQ(c.result, KorvoSocket::FrameReply(reply, &total)) << c.name;
        EXPECT_EQ(c.total, total) << c.name;
        // After a refusal the contents of the text are left open, so they are not compared.
        if (c.result >= 0) {
            EXPECT_EQ(c.body, reply) << c.name;
        }
    }
}

TEST(KorvoSocketExchange, ARequestGoesOutWholeAndTheReplyCompletesInOneChunkOrInTwo)
{
    const std::string whole = replyHeader("12") + "f|15|r|s|abc";
    // The second script splits the 12-byte body after its seventh byte. The third stops three
    // letters into the name Content-Length, before any length can be read.
    const std::vector<std::vector<std::string>> scripts = {
        {whole},
        {whole.substr(0, whole.size() - 5), whole.substr(whole.size() - 5)},
        // The header itself split: framed once it has ended.
        {whole.substr(0, 20), whole.substr(20)},
    };
    for (const auto& chunks : scripts) {
        test::ScriptedHttpServer server(chunks, false);
        KorvoHttp http("127.0.0.1", "1.0", "/korvo/api.php", server.port());
        ASSERT_TRUE(http.sendByGet(URL.c_str(), "b=Hj2y"));
        runToEnd(http);
        EXPECT_EQ(KorvoSocket::XSOCKET_STATE_DONE, http.GetSocket()->GetState()) << chunks.size() << " chunks";
        ASSERT_NE(nullptr, http.GetResponse());
        EXPECT_STREQ("f|15|r|s|abc", http.GetResponse());
        // The request line carries the full URL and not the path given to the constructor. The
        // version given there is added after the data, as v=1.0.
        EXPECT_EQ("GET " + URL + "?b=Hj2y&v=1.0 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", server.request());
    }
}

TEST(KorvoSocketExchange, ALongBodyIsAssembledInOrderAndAFullChunkIsReadWhole)
{
    // Running numbers make each stretch of the body different, so a lost, repeated or swapped
    // piece shows. The body ends at 5000 bytes and its header takes 60, so the chunks are 2048,
    // 2048 and 964 bytes.
    std::string body;
    for (int i = 0; body.size() < 5000; ++i)
        body += std::to_string(i) + ",";
    const std::string header = replyHeader(std::to_string(body.size()));
    // The first chunk exactly fills the receive buffer.
    const std::string whole = header + body;
    test::ScriptedHttpServer server({whole.substr(0, 2048), whole.substr(2048, 2048), whole.substr(4096)}, false);
    KorvoHttp http("127.0.0.1", "1.0", "/p", server.port());
    ASSERT_TRUE(http.sendByGet(URL.c_str(), "b=x"));
    runToEnd(http);
    ASSERT_NE(nullptr, http.GetResponse());
    EXPECT_EQ(body, http.GetResponse());
}

TEST(KorvoSocketExchange, FailuresEndInTheErrorState)
{
    // In the first row 20 bytes are announced and 5 arrive before the close. The partial body must
    // not be handed out: GetResponse stays null in every row.
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
    } cases[] = {
        {"closed before the body is whole", {replyHeader("20") + "short"}},
        {"negative length", {replyHeader("-1") + "x"}},
        {"length past the limit", {replyHeader("999999999") + "x"}},
        {"closed without a reply", {}},
    };
    for (const Case& c : cases) {
        test::ScriptedHttpServer server(c.chunks);
        KorvoHttp http("127.0.0.1", "1.0", "/p", server.port());
        ASSERT_TRUE(http.sendByGet(URL.c_str(), "b=x"));
        runToEnd(http);
        EXPECT_TRUE(http.IsErrorOccurred()) << c.name;
        EXPECT_EQ(nullptr, http.GetResponse()) << c.name;
    }
}

TEST(KorvoSocketExchange, AFailedConnectFailsOnlyItsOwnRequest)
{
    int port;
    {
        // A port that was just free: nothing listens there now.
        test::ScriptedHttpServer gone({});
        port = gone.port();
    }
    KorvoHttp http("127.0.0.1", "1.0", "/p", port);
    ASSERT_TRUE(http.sendByGet(URL.c_str(), "b=x"));
    runToEnd(http);
    EXPECT_TRUE(http.IsErrorOccurred());
    // The failed attempt has put the connect step back to idle; otherwise the next request would
    // take up the old failure.
    EXPECT_EQ(KorvoSocket::CONNECT_IDLE, http.GetSocket()->GetConnectStep());
    // The next request tries afresh rather than failing at once.
    ASSERT_TRUE(http.sendByGet(URL.c_str(), "b=x"));
    EXPECT_EQ(KorvoSocket::CONNECT_IDLE, http.GetSocket()->GetConnectStep());
    // The comparison relies on the states being numbered in the order they are passed through.
    for (int i = 0; i < 5000 && http.GetSocket()->GetState() < KorvoSocket::XSOCKET_STATE_CONNECTING; ++i)
        http.UpdateRequest();
    // Reaching the connecting state does not yet start the connect; one more update does, and only
    // then does the step leave idle.
    http.UpdateRequest();
    EXPECT_NE(KorvoSocket::CONNECT_IDLE, http.GetSocket()->GetConnectStep());
    runToEnd(http);
}

TEST(KorvoSocketExchange, CancelWhileConnectingThenTheNextRequestConnects)
{
    const std::string whole = replyHeader("3") + "abc";
    test::ScriptedHttpServer server({whole}, false);
    KorvoHttp http("127.0.0.1", "1.0", "/p", server.port());
    ASSERT_TRUE(http.sendByGet(URL.c_str(), "b=x"));
    runUntil(http, KorvoSocket::XSOCKET_STATE_CONNECTING);
    ASSERT_EQ(KorvoSocket::XSOCKET_STATE_CONNECTING, http.GetSocket()->GetState());
    // Cancel closes the attempt at once, without a further update, and leaves the object ready for
    // the next request.
    http.Cancel();
    EXPECT_EQ(KorvoSocket::XSOCKET_STATE_CANCELLED, http.GetSocket()->GetState());
    EXPECT_EQ(KorvoSocket::CONNECT_IDLE, http.GetSocket()->GetConnectStep());
    EXPECT_FALSE(http.IsInProgress());

    ASSERT_TRUE(http.sendByGet(URL.c_str(), "b=x"));
    runToEnd(http);
    ASSERT_NE(nullptr, http.GetResponse());
    EXPECT_STREQ("abc", http.GetResponse());
}

TEST(KorvoSocketExchange, ANewRequestClosesTheConnectionStillOpen)
{
    // The first peer never answers; the second request must not wait on it.
    test::ScriptedHttpServer silent({}, false);
    KorvoHttp http("127.0.0.1", "1.0", "/p", silent.port());
    ASSERT_TRUE(http.sendByGet(URL.c_str(), "b=x"));
    runUntil(http, KorvoSocket::XSOCKET_STATE_WAIT_RESPONSE);
    ASSERT_EQ(KorvoSocket::XSOCKET_STATE_WAIT_RESPONSE, http.GetSocket()->GetState());
    ASSERT_TRUE(http.sendByGet(URL.c_str(), "b=y"));
    // The old connection is given up inside sendByGet itself: no update has run since, and the
    // exchange already stands at its start.
    EXPECT_EQ(KorvoSocket::XSOCKET_STATE_START_CONNECT, http.GetSocket()->GetState());
    EXPECT_EQ(KorvoSocket::CONNECT_IDLE, http.GetSocket()->GetConnectStep());
}

TEST(KorvoSocketExchange, RequestsThatDoNotFitAreRefused)
{
    KorvoHttp http("127.0.0.1", "1.0", "/p", 9);
    EXPECT_FALSE(http.sendByGet(nullptr, "b=x"));
    EXPECT_FALSE(http.sendByGet(URL.c_str(), nullptr));
    // The data alone is 1024 characters, before URL and header are added. A refusal happens before
    // the socket is touched, so its state is still idle below.
    EXPECT_FALSE(http.sendByGet(URL.c_str(), std::string(1024, 'a').c_str()));
    EXPECT_EQ(KorvoSocket::XSOCKET_STATE_IDLE, http.GetSocket()->GetState());
    ASSERT_TRUE(http.sendByPost(URL.c_str(), "b=Hj2y"));
    // The length counts the version as well: six characters of b=Hj2y and six of &v=1.0 make 12.
    EXPECT_STREQ("POST http://127.0.0.1/korvo/api.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 "Content-type: application/x-www-form-urlencoded\r\nContent-length: 12\r\n\r\nb=Hj2y&v=1.0",
                 http.GetRequestData());
    http.Cancel();
}

TEST(KorvoHostCache, LookupsSearchTheThreeNewestRecords)
{
    CPhoneSocket::Startup();
    const char* names[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
    CPhoneSocket socket(nullptr, 80, nullptr);
    IPaddress address{};
    for (const char* name : names) {
        // GetHostByName returns false until the lookup has its answer, so the same call is simply
        // repeated and the step has nothing to do.
        stepUntil([&] { return socket.GetHostByName(name, &address); }, [] {});
        ASSERT_TRUE(CPhoneSocket::FindCachedHost(name, &address)) << name;
        // Sixteen characters hold the longest dotted address, 15 characters, and its terminator.
        char text[16];
        EXPECT_STREQ(name, CPhoneSocket::getStringIP(address.host, text));
    }
    // The fourth name pushed out the first: three records remain, the oldest of them names[1].
    EXPECT_EQ(3, CPhoneSocket::CachedHostCount());
    EXPECT_FALSE(CPhoneSocket::FindCachedHost(names[0], &address));
    EXPECT_TRUE(CPhoneSocket::FindCachedHost(names[1], &address));
    // A name longer than the socket can hold is never looked up.
    EXPECT_FALSE(socket.GetHostByName(std::string(300, 'h').c_str(), &address));
    EXPECT_FALSE(socket.IsResolving());
    CPhoneSocket::Clearup();
    EXPECT_EQ(0, CPhoneSocket::CachedHostCount());
}

TEST(KorvoSocketBroadcast, OpensTheFirewallPortThroughThePlatformLayer)
{
    // The list of recorded calls is shared by the whole program, so it is emptied first to make
    // the count of one below hold.
    platform::pdlClearCalls();
    CPhoneSocket socket(nullptr, 80, nullptr);
    // In the socket's usual TCP mode nothing is sent.
    EXPECT_EQ(0, socket.SendBroadcast("x", 1, 4321));
    ASSERT_EQ(1u, platform::pdlCalls().size());
    EXPECT_EQ((platform::PdlCall{"SetFirewallPortStatus:open", 4321, ""}), platform::pdlCalls()[0]);
}

TEST(KorvoHostCache, AFailedResolutionFailsItsRequestAndTheNextOneAsksAgain)
{
    // The broadcast address is never a service's: its resolution fails
    // without asking any name server.
    KorvoHttp http("255.255.255.255", "1.0", "/p", 80);
    // The second round shows that the first failure leaves nothing behind that blocks a new
    // lookup.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(http.sendByGet("http://255.255.255.255/p", "b=x"));
        runToEnd(http);
        EXPECT_TRUE(http.IsErrorOccurred()) << attempt;
        // The cast is not checked at run time: it relies on KorvoHttp creating its socket as a
        // CPhoneSocket.
        EXPECT_FALSE(static_cast<CPhoneSocket*>(http.GetSocket())->IsResolving()) << attempt;
    }
    IPaddress address{};
    // A failed lookup is not cached, so the next request has to ask again.
    EXPECT_FALSE(CPhoneSocket::FindCachedHost("255.255.255.255", &address));
}
