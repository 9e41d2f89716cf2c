#pragma once

// Waits on child processes with deadlines of their own: a child that hangs
// fails its test, naming what did not come, instead of holding the test
// command. The waits are for the events themselves (the child's end through
// a pidfd, its output through poll), not looks every so often.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace test {

using ChildClock = std::chrono::steady_clock;

inline int msUntil(ChildClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - ChildClock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

// How long a process (a pid, "self" or "thread-self") has waited, runnable,
// for a processor: the kernel's run-queue delay of its main thread, 0 where
// the kernel keeps none. Still readable while an ended child is unreaped.
inline std::chrono::nanoseconds runQueueWait(const std::string& process)
{
    std::ifstream in("/proc/" + process + "/schedstat");
    long long running = 0;
    long long waiting = 0;
    in >> running >> waiting;
    return std::chrono::nanoseconds(in ? waiting : 0);
}

// True once the child has ended, by the deadline, with its wait status (and,
// when asked, what it used); false, the child left running, when it has not.
inline bool endedBy(pid_t pid, ChildClock::time_point deadline, int& status, rusage* usage = nullptr)
{
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    bool ended = false;
    for (;;) {
        const pid_t got = wait4(pid, &status, WNOHANG, usage);
        if (got == pid) {
            ended = true;
            break;
        }
        if (got < 0 && errno != EINTR)
            break;
        const int left = msUntil(deadline);
        if (left == 0)
            break;
        if (handle >= 0) {
            pollfd end{handle, POLLIN, 0};
            poll(&end, 1, left);
        } else {
            // A kernel without pidfds: looks every 10 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 10)));
        }
    }
    if (handle >= 0)
        close(handle);
    return ended;
}

// Waits up to limit for the child's end; one still running then is killed
// and reaped, and false says so.
inline bool endedWithin(pid_t pid, std::chrono::milliseconds limit, int& status, rusage* usage = nullptr)
{
    if (endedBy(pid, ChildClock::now() + limit, status, usage))
        return true;
    kill(pid, SIGKILL);
    while (wait4(pid, &status, 0, usage) < 0 && errno == EINTR) {
    }
    return false;
}

// Reads fd (a child's end of a pipe) into text until every writer has
// closed it; false when the deadline came first.
inline bool readToEnd(int fd, ChildClock::time_point deadline, std::string& text)
{
    char buffer[4096];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int got = poll(&ready, 1, msUntil(deadline));
        if (got == 0)
            return false;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        const ssize_t read = ::read(fd, buffer, sizeof buffer);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(read));
    }
}

// The answer `ask` gives in a child process (a fork of this one), so that
// whatever it does leaves this process as it was. A child that fails, or
// has not answered and ended within the limit (it is killed then), gives a
// line in <> saying so.
inline std::string askedInAChild(const std::function<std::string()>& ask, std::chrono::seconds limit)
{
    int ends[2];
    if (pipe(ends) != 0)
        return "<no pipe>";
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const std::string answer = ask();
        const ssize_t written = write(ends[1], answer.data(), answer.size());
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return "<no child>";
    }
    const ChildClock::time_point deadline = ChildClock::now() + limit;
    std::string answer;
    const bool read = readToEnd(ends[0], deadline, answer);
    close(ends[0]);
    int status = 0;
    const bool ended = read && endedWithin(child, std::chrono::milliseconds(msUntil(deadline)), status);
    if (!ended) {
        if (!read)
            endedWithin(child, std::chrono::milliseconds(0), status);
        return "<no answer within " + std::to_string(limit.count()) + " s>";
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "<child failed>";
}

} // namespace test
