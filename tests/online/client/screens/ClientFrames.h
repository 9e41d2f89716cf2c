#pragma once

// Runs an online client's frames against live servers until a condition holds.

#include <chrono>
#include <functional>
#include <thread>

namespace test {

// The client's frames until `done` holds, within `limit` of real time.
template <typename Client>
bool clientFramesUntil(Client& client, const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(5))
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
