#pragma once

// A host on a loopback address (IPv4 or IPv6) and port of the test's choice
// that never answers a new connection, as one behind a dead or captive
// network: its listener never accepts, and its queue of one is taken at once
// by a connection of its own, so the kernel drops every later SYN and a
// connect to it waits until its own time-out, about two minutes. It tells
// how many connects to it are still trying (SYN sent, no answer); they are
// this process's, as the test runs in a network of its own (private-net.sh).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace test {

class UnansweredHost
{
public:
    UnansweredHost(const char* address, int port)
    {
        sockaddr_storage where{};
        socklen_t length = 0;
        if (!Address(address, port, where, length))
            return;
        Table = where.ss_family == AF_INET6 ? "/proc/self/net/tcp6" : "/proc/self/net/tcp";
        Peer = KernelName(where);
        Listener = socket(where.ss_family, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(Listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        Filler = socket(where.ss_family, SOCK_STREAM, 0);
        // A backlog of 0 holds one connection; the filler's stands up in it.
        const sockaddr* at = reinterpret_cast<const sockaddr*>(&where);
        Ready = bind(Listener, at, length) == 0 && listen(Listener, 0) == 0 && connect(Filler, at, length) == 0;
    }
    ~UnansweredHost()
    {
        close(Filler);
        close(Listener);
    }
    UnansweredHost(const UnansweredHost&) = delete;
    UnansweredHost& operator=(const UnansweredHost&) = delete;

    bool ready() const { return Ready; }

    // The connections to the host whose SYN is still unanswered.
    int connectsTrying() const
    {
        std::ifstream table(Table);
        std::string line;
        std::getline(table, line);
        int trying = 0;
        while (std::getline(table, line)) {
            char local[64], remote[64];
            unsigned state = 0;
            // "sl: local remote state ..."; 02 is SYN_SENT.
            if (std::sscanf(line.c_str(), "%*s %63s %63s %x", local, remote, &state) == 3 && Peer == remote &&
                state == 0x02)
                ++trying;
        }
        return trying;
    }

    // An IPv4 or IPv6 address in text and a port as a socket address.
    static bool Address(const char* text, int port, sockaddr_storage& where, socklen_t& length)
    {
        where = {};
        auto* v4 = reinterpret_cast<sockaddr_in*>(&where);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&where);
        if (inet_pton(AF_INET, text, &v4->sin_addr) == 1) {
            v4->sin_family = AF_INET;
            v4->sin_port = htons(static_cast<uint16_t>(port));
            length = sizeof *v4;
            return true;
        }
        if (inet_pton(AF_INET6, text, &v6->sin6_addr) == 1) {
            v6->sin6_family = AF_INET6;
            v6->sin6_port = htons(static_cast<uint16_t>(port));
            length = sizeof *v6;
            return true;
        }
        return false;
    }

private:
    // The kernel's table names an address by its 32-bit words, each read as
    // a number of this machine, and a port in hex.
    static std::string KernelName(const sockaddr_storage& where)
    {
        std::string name;
        char word[16];
        const unsigned char* bytes;
        int words;
        uint16_t port;
        if (where.ss_family == AF_INET6) {
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(where);
            bytes = v6.sin6_addr.s6_addr;
            words = 4;
            port = ntohs(v6.sin6_port);
        } else {
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(where);
            bytes = reinterpret_cast<const unsigned char*>(&v4.sin_addr.s_addr);
            words = 1;
            port = ntohs(v4.sin_port);
        }
        for (int i = 0; i < words; ++i) {
            uint32_t value;
            std::memcpy(&value, bytes + 4 * i, sizeof value);
            std::snprintf(word, sizeof word, "%08X", static_cast<unsigned>(value));
            name += word;
        }
        std::snprintf(word, sizeof word, ":%04X", static_cast<unsigned>(port));
        return name + word;
    }

    std::string Table;
    std::string Peer;
    int Listener = -1;
    int Filler = -1;
    bool Ready = false;
};

} // namespace test
