#pragma once

// A host on a loopback address and port of the test's choice that never
// answers a new connection, as one behind a dead or captive network: its
// listener never accepts, and its queue of one is taken at once by a
// connection of its own, so the kernel drops every later SYN and a connect
// to it waits until its own time-out, about two minutes. It tells how many
// connects to it are still trying (SYN sent, no answer); they are this
// process's, as the test runs in a network of its own (private-net.sh).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace test {

class UnansweredHost
{
public:
    UnansweredHost(const char* address, int port)
    {
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET, address, &where.sin_addr) != 1)
            return;
        // The kernel's table names an address by its four bytes read as one
        // number of this machine, a port in hex.
        char name[32];
        std::snprintf(name, sizeof name, "%08X:%04X", static_cast<unsigned>(where.sin_addr.s_addr),
                      static_cast<unsigned>(port));
        Peer = name;
        Listener = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(Listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        Filler = socket(AF_INET, SOCK_STREAM, 0);
        // A backlog of 0 holds one connection; the filler's stands up in it.
        Ready = bind(Listener, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 && listen(Listener, 0) == 0 &&
                connect(Filler, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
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
        std::ifstream table("/proc/self/net/tcp");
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

private:
    std::string Peer;
    int Listener = -1;
    int Filler = -1;
    bool Ready = false;
};

} // namespace test
