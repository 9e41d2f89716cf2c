// The chat's connection apart from the XMPP server: the host's name looked
// up off the caller's thread, and every address it gives tried in turn,
// IPv6 and IPv4 alike, within the sign-in's time.

#include "online/services/CallWatchdog.h"
#include "online/services/ChatResolver.h"
#include "online/services/KorvoClock.h"
#include "online/services/SilentServer.h"
#include "online/services/UnansweredHost.h"

#include "services/chat/ChatConnect.h"
#include "services/chat/KorvoChat.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Addresses of these tests' own.
const char* const DEAD = "127.0.0.81";
const char* const SERVING = "127.0.0.82";
const char* const REFUSING = "127.0.0.83";
const char* const DEAD_V6 = "::1";
// The IPv6 dead host's port, clear of the game run's dead host on the chat port.
const int V6_PORT = 5298;
const int PORT = lumora::KorvoChat::CHAT_PORT;
// Ports of the dead hosts beyond the first.
const int MORE_DEAD_PORTS = 5301;

// A lookup stuck in its resolver holds neither the call that started it nor
// the one that drops it: the thread waits alone, one per lookup, and ends
// with its lookup. Numbers need no lookup and start no thread.
TEST(ChatLookup, ANameIsLookedUpOffTheCallersThreadAndAStuckLookupKeepsOnlyItsThread)
{
    // A call that blocks is cut off by the watchdog at this deadline; one
    // that does not returns long before it, however busy the machine.
    const int callLimitMs = 2000;
    test::ChatResolver resolver;
    resolver.neverAnswer("chat.stuck");
    test::CallWatchdog watchdog(callLimitMs);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        std::unique_ptr<lumora::ChatConnect> connect;
        // A lookup on this thread would hold it until the resolver's own
        // limit: one such call is enough to tell.
        ASSERT_LT(watchdog.run([&] { connect = std::make_unique<lumora::ChatConnect>("chat.stuck", PORT); }),
                  callLimitMs);
        lumora::ChatConnect::State state = lumora::ChatConnect::FAILED;
        EXPECT_LT(watchdog.run([&] { state = connect->Poll(); }), callLimitMs);
        EXPECT_EQ(state, lumora::ChatConnect::TRYING);
        ASSERT_TRUE(test::SilentServer::waitFor([&] { return resolver.waiting() == attempt; }));
        EXPECT_LT(watchdog.run([&] { connect.reset(); }), callLimitMs) << "dropping a lookup waits for it";
    }
    EXPECT_EQ(resolver.threadsStarted(), 3);

    const lumora::ChatConnect number("127.0.0.1", PORT);
    EXPECT_EQ(resolver.threadsStarted(), 3);
    EXPECT_EQ(resolver.asked("127.0.0.1"), 0);

    resolver.release();
    EXPECT_TRUE(resolver.endedThreads()) << "each thread ends with its lookup";
    EXPECT_EQ(resolver.asked("chat.stuck"), 3);
}

TEST(ChatConnect, TheFamiliesTakeTurnsTheFirstAddressesFamilyFirst)
{
    const auto order = [](const std::vector<std::pair<std::string, int>>& given) {
        std::vector<lumora::ChatLookup::Address> addresses;
        for (const auto& [text, port] : given) {
            lumora::ChatLookup::Address address{};
            test::UnansweredHost::Address(text.c_str(), port, address.address, address.length);
            addresses.push_back(address);
        }
        std::vector<int> ports;
        for (const lumora::ChatLookup::Address& address : lumora::ChatConnect::TryingOrder(addresses))
            ports.push_back(address.address.ss_family == AF_INET6
                                ? ntohs(reinterpret_cast<const sockaddr_in6&>(address.address).sin6_port)
                                : ntohs(reinterpret_cast<const sockaddr_in&>(address.address).sin_port));
        return ports;
    };
    EXPECT_EQ(order({{"::1", 1}, {"::2", 2}, {"::3", 3}, {"10.0.0.1", 4}, {"10.0.0.2", 5}}),
              (std::vector<int>{1, 4, 2, 5, 3}));
    EXPECT_EQ(order({{"10.0.0.1", 1}, {"::1", 2}, {"10.0.0.2", 3}}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(order({{"10.0.0.1", 1}, {"10.0.0.2", 2}}), (std::vector<int>{1, 2}));
    EXPECT_TRUE(order({}).empty());
}

// The address a connected socket reaches, as "address port".
std::string peerOf(int socket)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return "none";
    char text[64] = {};
    if (peer.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(peer);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        return std::string(text) + " " + std::to_string(ntohs(v6.sin6_port));
    }
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    return std::string(text) + " " + std::to_string(ntohs(v4.sin_port));
}

// Whatever the name's addresses, the connection stands on the first that
// serves, on the client's clock no later than one NEXT_ADDRESS_MS for each
// dead address before it (a refusal costs nothing), well within the
// sign-in's time; every other attempt is closed. A name without addresses,
// or whose every address refuses, fails at once as the library would say.
TEST(ChatConnect, EveryAddressOfTheNameIsTriedInTurnWithinTheSignInsTime)
{
    const uint32_t next = lumora::ChatConnect::NEXT_ADDRESS_MS;
    std::vector<std::unique_ptr<test::UnansweredHost>> dead;
    dead.push_back(std::make_unique<test::UnansweredHost>(DEAD, PORT));
    dead.push_back(std::make_unique<test::UnansweredHost>(DEAD_V6, V6_PORT));
    for (int port = MORE_DEAD_PORTS; port < MORE_DEAD_PORTS + 9; ++port)
        dead.push_back(std::make_unique<test::UnansweredHost>(DEAD, port));
    for (const auto& host : dead)
        ASSERT_TRUE(host->ready());
    test::SilentServer server(SERVING, PORT);
    ASSERT_TRUE(server.listening());
    const auto trying = [&] {
        int count = 0;
        for (const auto& host : dead)
            count += host->connectsTrying();
        return count;
    };

    using Addresses = std::vector<std::pair<std::string, int>>;
    Addresses nineDead;
    for (int port = MORE_DEAD_PORTS; port < MORE_DEAD_PORTS + 9; ++port)
        nineDead.push_back({DEAD, port});
    nineDead.push_back({SERVING, PORT});
    const struct {
        const char* name;
        Addresses addresses;
        lumora::ChatConnect::State ending;
        // When it stands or fails, on the client's clock; past the
        // sign-in's time for one still trying then.
        uint32_t at;
        gloox::ConnectionError error;
    } cases[] = {
        {"no such name", {}, lumora::ChatConnect::FAILED, 0, gloox::ConnDnsError},
        {"every address refuses", {{REFUSING, PORT}, {REFUSING, PORT + 1}}, lumora::ChatConnect::FAILED, 0,
         gloox::ConnConnectionRefused},
        {"a refusal, then the server", {{REFUSING, PORT}, {SERVING, PORT}}, lumora::ChatConnect::CONNECTED, 0,
         gloox::ConnNoError},
        {"a first address that drops SYNs", {{DEAD, PORT}, {SERVING, PORT}}, lumora::ChatConnect::CONNECTED, next,
         gloox::ConnNoError},
        {"a dead IPv6 address before the IPv4 one", {{DEAD_V6, V6_PORT}, {SERVING, PORT}},
         lumora::ChatConnect::CONNECTED, next, gloox::ConnNoError},
        {"dead IPv6 addresses first, families in turn",
         {{DEAD_V6, V6_PORT}, {DEAD_V6, V6_PORT}, {DEAD_V6, V6_PORT}, {SERVING, PORT}}, lumora::ChatConnect::CONNECTED, next,
         gloox::ConnNoError},
        {"ten addresses, nine dead", nineDead, lumora::ChatConnect::CONNECTED, 9 * next, gloox::ConnNoError},
        {"every address drops SYNs", {{DEAD, PORT}, {DEAD_V6, V6_PORT}}, lumora::ChatConnect::TRYING,
         lumora::KorvoChat::SIGN_IN_TIMEOUT_MS, gloox::ConnNoError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::KorvoClock clock(1000);
        test::ChatResolver resolver;
        resolver.answer("chat.multi", c.addresses);
        auto connect = std::make_unique<lumora::ChatConnect>("chat.multi", PORT);
        ASSERT_TRUE(resolver.endedThreads()) << "the lookup ends";

        // Before its time it goes on trying, with one more dead address each step.
        for (uint32_t t = 0; t < c.at; t += next / 4) {
            clock.set(1000 + t);
            ASSERT_EQ(connect->Poll(), lumora::ChatConnect::TRYING) << "at " << t << " ms";
        }
        if (c.ending == lumora::ChatConnect::TRYING) {
            EXPECT_EQ(trying(), static_cast<int>(c.addresses.size()));
            connect.reset();
            EXPECT_EQ(trying(), 0) << "every attempt is closed with the object";
            continue;
        }
        clock.set(1000 + c.at);
        // The kernel completes a connection on its own time.
        ASSERT_TRUE(test::SilentServer::waitFor([&] { return connect->Poll() != lumora::ChatConnect::TRYING; }));
        EXPECT_EQ(connect->Poll(), c.ending);
        EXPECT_EQ(connect->Error(), c.error);
        const int socket = connect->TakeSocket();
        if (c.ending == lumora::ChatConnect::CONNECTED) {
            EXPECT_EQ(peerOf(socket), std::string(SERVING) + " " + std::to_string(PORT));
            close(socket);
        } else {
            EXPECT_EQ(socket, -1);
        }
        EXPECT_EQ(trying(), 0) << "the other attempts are closed";
    }
}

} // namespace
