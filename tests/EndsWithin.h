#pragma once

// A deadline of real time for work on the test's own thread that a fault
// would leave going for ever (a runaway script inside a library call, or a
// blocking call retried, say), where nothing in the process can stop it:
// past the limit the process ends with status 1 and a line naming the test
// and the work, so the test command goes on and says what hung.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace test {

// "Suite.Test: " of the test running, if any: a line that ends the process
// names it.
inline std::string runningTest()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? std::string(test->test_suite_name()) + "." + test->name() + ": " : std::string();
}

// Ends the process with status 1 and "FAILED: " and the line, on both
// standard streams: the test may be capturing one of them.
[[noreturn]] inline void failNow(const std::string& line)
{
    for (std::FILE* stream : {stderr, stdout}) {
        std::fprintf(stream, "FAILED: %s\n", line.c_str());
        std::fflush(stream);
    }
    std::_Exit(1);
}

class EndsWithin
{
public:
    EndsWithin(std::string what, std::chrono::seconds limit)
        : m_watcher([this, what = runningTest() + std::move(what), limit] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (m_changed.wait_for(lock, limit, [this] { return m_ended; }))
                  return;
              failNow(what + " did not end within " + std::to_string(limit.count()) + " s of real time");
          })
    {
    }
    ~EndsWithin()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
        }
        m_changed.notify_all();
        m_watcher.join();
    }
    EndsWithin(const EndsWithin&) = delete;
    EndsWithin& operator=(const EndsWithin&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
    std::thread m_watcher;
};

} // namespace test
