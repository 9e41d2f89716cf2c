#pragma once

// A one-connection HTTP peer on 127.0.0.1 for socket tests: it accepts one
// client, reads its request up to the blank line and answers with the given
// chunks, 50 ms apart (the peer's own pace), so that each mostly arrives as a
// receive of its own. Every wait for the client is bounded; the destructor
// stops it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace test {

class ScriptedHttpServer
{
public:
    explicit ScriptedHttpServer(std::vector<std::string> chunks, bool closeAfter = true)
        : Chunks(std::move(chunks)), CloseAfter(closeAfter)
    {
        Listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(Listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(Listener, 4);
        socklen_t length = sizeof address;
        getsockname(Listener, reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
        Worker = std::thread([this] { serve(); });
    }
    ~ScriptedHttpServer()
    {
        Stopping = true;
        if (Worker.joinable())
            Worker.join();
        close(Listener);
    }

    int port() const { return Port; }
    const std::string& request() const { return Request; }
    bool served() const { return Served; }

private:
    bool readable(int fd, int ms)
    {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, ms) > 0;
    }

    void serve()
    {
        // Until the client comes, for 30 s of real time at most (the
        // deadline of a step awaited by condition).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Stopping && !readable(Listener, 50) && std::chrono::steady_clock::now() < deadline) {
        }
        if (Stopping || !readable(Listener, 0))
            return;
        const int client = accept(Listener, nullptr, nullptr);
        if (client < 0)
            return;
        char buffer[4096];
        // The request, within the same kind of deadline.
        const auto whole = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < whole) {
            if (!readable(client, 50))
                continue;
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            Request.append(buffer, static_cast<size_t>(n));
        }
        for (const std::string& chunk : Chunks) {
            send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            // The peer's own pace between chunks.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Served = true;
        // Left open until the test is over, the client must finish on the
        // length alone. The sleep is how often it looks.
        while (!CloseAfter && !Stopping)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        close(client);
    }

    std::vector<std::string> Chunks;
    bool CloseAfter;
    int Listener = -1;
    int Port = 0;
    std::string Request;
    std::atomic<bool> Served{false};
    std::atomic<bool> Stopping{false};
    std::thread Worker;
};

} // namespace test
