#pragma once

// Runs an online client's frames against live servers until a condition holds.

#include <chrono>
#include <functional>
#include <thread>

namespace test {

// The client's frames until `done` holds; false past `limit` of real time
// (the servers' pace), a deadline generous for a busy machine. The sleep is
// how often it looks.
template <typename Client>
bool clientFramesUntil(Client& client, const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        client.Update();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace test
