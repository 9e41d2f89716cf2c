#pragma once

// A TCP peer for tests of waits: on a loopback address and port of the
// test's choice it takes every connection, sends it the opening bytes given
// (none by default) and then nothing, holding it open until the other side
// closes it or the object goes. It counts the connections taken and those
// their client closed, and can send a late word to those still open. Every
// wait is bounded; the destructor stops it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class SilentServer
{
public:
    SilentServer(const char* address, int port, std::string opening = "") : Opening(std::move(opening))
    {
        Listener = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        setsockopt(Listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(static_cast<uint16_t>(port));
        Listening = inet_pton(AF_INET, address, &where.sin_addr) == 1 &&
                    bind(Listener, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 && listen(Listener, 4) == 0;
        if (Listening)
            Worker = std::thread([this] { serve(); });
    }
    ~SilentServer()
    {
        Stopping = true;
        if (Worker.joinable())
            Worker.join();
        for (const Peer& peer : Peers)
            if (peer.fd >= 0)
                close(peer.fd);
        close(Listener);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool listening() const { return Listening; }
    int accepted() const { return Accepted; }
    int closedByPeer() const { return ClosedByPeer; }
    // Bytes the clients have sent, over every connection.
    long heard() const { return Heard; }

    // Sends the text to every connection still open.
    void sendToAll(const std::string& text)
    {
        std::lock_guard<std::mutex> hold(Lock);
        for (const Peer& peer : Peers)
            if (peer.fd >= 0)
                ::send(peer.fd, text.data(), text.size(), MSG_NOSIGNAL);
    }

    // Waits for the condition, up to a deadline of real time generous for a
    // busy machine (the sleep is how often it looks); true when it held.
    static bool waitFor(const std::function<bool()>& done, int ms = 30000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

private:
    struct Peer
    {
        int fd;
    };

    void serve()
    {
        while (!Stopping) {
            std::vector<pollfd> watched{{Listener, POLLIN, 0}};
            {
                std::lock_guard<std::mutex> hold(Lock);
                for (const Peer& peer : Peers)
                    if (peer.fd >= 0)
                        watched.push_back({peer.fd, POLLIN, 0});
            }
            if (poll(watched.data(), watched.size(), 20) <= 0)
                continue;
            if (watched[0].revents & POLLIN)
                take();
            for (size_t i = 1; i < watched.size(); ++i)
                if (watched[i].revents & (POLLIN | POLLHUP | POLLERR))
                    drain(watched[i].fd);
        }
    }

    void take()
    {
        const int fd = accept(Listener, nullptr, nullptr);
        if (fd < 0)
            return;
        if (!Opening.empty())
            ::send(fd, Opening.data(), Opening.size(), MSG_NOSIGNAL);
        std::lock_guard<std::mutex> hold(Lock);
        Peers.push_back({fd});
        ++Accepted;
    }

    // What the client says is read and dropped; its close is counted.
    void drain(int fd)
    {
        char buffer[4096];
        const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            Heard += n;
        if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)))
            return;
        std::lock_guard<std::mutex> hold(Lock);
        for (Peer& peer : Peers)
            if (peer.fd == fd) {
                close(fd);
                peer.fd = -1;
                ++ClosedByPeer;
            }
    }

    std::string Opening;
    int Listener = -1;
    bool Listening = false;
    std::mutex Lock;
    std::vector<Peer> Peers;
    std::atomic<int> Accepted{0};
    std::atomic<long> Heard{0};
    std::atomic<int> ClosedByPeer{0};
    std::atomic<bool> Stopping{false};
    std::thread Worker;
};

} // namespace test
