#pragma once

// A writer for named pipes that a test puts where a program expects files:
// while it lives it opens each pipe for writing every 20 ms, without
// waiting, and closes it again. A program whose open of a pipe waits for a
// writer (the fault the test is there for) is let go at once and reads an
// empty file, so the test fails on what the program then says, within the
// run's own time, instead of waiting for the run's limit. A program that
// opens the pipe without waiting never notices. Paths that are no pipes
// are left alone.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace test {

class PipeWriterStandIn
{
public:
    explicit PipeWriterStandIn(std::vector<std::string> pipes)
        : m_pipes(std::move(pipes)), m_writer([this] { write(); })
    {
    }
    ~PipeWriterStandIn()
    {
        m_stopping = true;
        m_writer.join();
    }
    PipeWriterStandIn(const PipeWriterStandIn&) = delete;
    PipeWriterStandIn& operator=(const PipeWriterStandIn&) = delete;

private:
    void write()
    {
        while (!m_stopping) {
            for (const std::string& pipe : m_pipes) {
                struct stat kind;
                if (::stat(pipe.c_str(), &kind) != 0 || !S_ISFIFO(kind.st_mode))
                    continue;
                // ENXIO while no reader has the pipe open.
                const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    const std::vector<std::string> m_pipes;
    std::atomic<bool> m_stopping{false};
    std::thread m_writer;
};

} // namespace test
