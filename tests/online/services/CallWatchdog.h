#pragma once

// Times calls made on the test's thread, and cuts short one that blocks: past
// the limit a watcher sends the thread a signal whose handler does nothing
// and does not restart, so that the blocked system call returns (EINTR), and
// sends it again every 100 ms until the call is over. A test of a call that
// must not block then fails in bounded time instead of hanging the suite.
// A call that retries what the signal cut short is still going GIVE_UP_MS
// past the limit: the process ends then with status 1, naming the test.

#include "EndsWithin.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace test {

class CallWatchdog
{
public:
    explicit CallWatchdog(int limitMs) : LimitMs(limitMs)
    {
        struct sigaction wake = {};
        wake.sa_handler = [](int) {};
        sigemptyset(&wake.sa_mask);
        sigaction(SIGNAL, &wake, &Previous);
    }
    ~CallWatchdog() { sigaction(SIGNAL, &Previous, nullptr); }
    CallWatchdog(const CallWatchdog&) = delete;
    CallWatchdog& operator=(const CallWatchdog&) = delete;

    // Runs the call; the milliseconds of wall time it took.
    template <class Call>
    long run(Call call)
    {
        using Clock = std::chrono::steady_clock;
        std::atomic<bool> done{false};
        const pthread_t caller = pthread_self();
        const Clock::time_point start = Clock::now();
        const std::string test = runningTest();
        std::thread watcher([&] {
            Clock::time_point next = start + std::chrono::milliseconds(LimitMs);
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (!done && Clock::now() >= next) {
                    pthread_kill(caller, SIGNAL);
                    next += std::chrono::milliseconds(100);
                }
                if (!done && Clock::now() >= start + std::chrono::milliseconds(LimitMs + GIVE_UP_MS))
                    failNow(test + "a call went on " + std::to_string(GIVE_UP_MS) + " ms after it was cut short at " +
                            std::to_string(LimitMs) + " ms");
            }
        });
        call();
        const long took =
            static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        done = true;
        watcher.join();
        return took;
    }

private:
    static constexpr int SIGNAL = SIGUSR1;
    static constexpr int GIVE_UP_MS = 10000;
    const int LimitMs;
    struct sigaction Previous = {};
};

} // namespace test
