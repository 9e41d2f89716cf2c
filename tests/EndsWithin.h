#pragma once

// A deadline of real time for work on the test's own thread that a fault
// would leave going for ever (a runaway script inside a library call, say),
// where nothing in the process can stop it: past the limit the process
// ends with status 1 and a line naming the work, so the test command goes
// on and says what hung.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace test {

class EndsWithin
{
public:
    EndsWithin(std::string what, std::chrono::seconds limit)
        : m_watcher([this, what = std::move(what), limit] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (m_changed.wait_for(lock, limit, [this] { return m_ended; }))
                  return;
              std::fprintf(stderr, "FAILED: %s did not end within %lld s of real time\n", what.c_str(),
                           static_cast<long long>(limit.count()));
              std::fflush(stderr);
              std::_Exit(1);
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
