#pragma once

// The real game run as a launcher runs it, headless, with no input: its
// status, and what it writes on standard output and on standard error read
// apart, so that a line on the wrong one is seen.

#include "ChildProcess.h"
#include "ScriptedRunSupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace test {

struct ApartRun
{
    int status = -1; // -1 when a signal ended it
    int signal = 0;
    std::string out;
    std::string errors;
    bool timedOut = false;
    // With a signal to send: whether it was sent, and how long the program
    // took to end after it.
    bool signalled = false;
    std::chrono::duration<double> endedAfterSignal{0.0};
    // Of that time, how long the program and the test waited, runnable, for
    // a processor: what a busy machine adds, not the program.
    std::chrono::duration<double> keptWaitingAfterSignal{0.0};
    // The processor time the program took, all its threads, in seconds.
    double processorSeconds = 0.0;
};

// A signal sent to the program once its standard error holds `line`, or
// once it has read the file `read` and closed it: it is known to be doing
// what the test wants interrupted. (A script of the game writes nowhere; the
// game runs it right after reading it.) Or, with `instead`, that is done then
// (to a peer of the program, say) in place of a signal.
struct SignalOnLine
{
    std::string line;
    int signal = 0;
    // To the program's whole process group, as a terminal sends Ctrl+C to
    // its job: the program runs in a group of its own.
    bool toJob = false;
    std::string read;
    std::function<void()> instead = {};
};

// A variable of the program's environment: set to value, or unset when null.
struct Variable
{
    const char* name;
    const char* value;
};

// A limit of the program's resources (setrlimit), soft and hard alike; the
// processor's limit (RLIMIT_CPU, in seconds) is stretched as the time limit
// is. A run that passes its processor limit is ended by SIGXCPU: a deadline
// in the program's own time, which a busy machine does not shorten.
struct ResourceLimit
{
    int resource;
    rlim_t value;
};

// The lines of standard error the game writes of its own ("game: ..."); the
// runs' traces are left out.
inline std::vector<std::string> gameLines(const std::string& errors)
{
    std::vector<std::string> lines;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("game: ", 0) == 0)
            lines.push_back(line);
    return lines;
}

// Runs the program in folder with the arguments; a run with a script goes at
// full speed. One still running after the time limit (scaled as runGame's;
// the deadline of the run's end, awaited as it comes) is killed and reported
// as timed out.
// The variables in `environment` are set after the headless drivers, so they
// may name others or unset them.
inline ApartRun runGameApart(const std::string& program, std::vector<std::string> arguments,
                             const std::string& folder, std::chrono::seconds limit = RUN_LIMIT,
                             const std::vector<Variable>& environment = {}, const SignalOnLine& interrupt = {},
                             const std::vector<ResourceLimit>& limits = {})
{
    // Just before it, so that a script handing its arguments on hands this on too.
    const auto script = std::find(arguments.begin(), arguments.end(), "--script");
    if (script != arguments.end())
        arguments.insert(script, "--full-speed");
    ApartRun run;
    int out[2];
    int errors[2];
    if (pipe(out) != 0)
        return run;
    if (pipe(errors) != 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    const int reads = interrupt.read.empty() ? -1 : inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (reads >= 0)
        inotify_add_watch(reads, interrupt.read.c_str(), IN_CLOSE_NOWRITE);
    bool fileRead = false;
    const pid_t pid = fork();
    if (pid == 0) {
        if (interrupt.toJob)
            setpgid(0, 0);
        const int none = open("/dev/null", O_RDONLY);
        dup2(none, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        for (int fd : {none, out[0], out[1], errors[0], errors[1]})
            close(fd);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const Variable& variable : environment) {
            if (variable.value)
                setenv(variable.name, variable.value, 1);
            else
                unsetenv(variable.name);
        }
        for (const ResourceLimit& resource : limits) {
            rlimit bound = {resource.value, resource.value};
            if (resource.resource == RLIMIT_CPU) {
                // SIGXCPU at the soft limit, SIGKILL a second later; no core left behind.
                bound.rlim_cur = static_cast<rlim_t>(scaledRunLimit(std::chrono::seconds(resource.value)).count());
                bound.rlim_max = bound.rlim_cur + 1;
                const rlimit noCore = {0, 0};
                setrlimit(RLIMIT_CORE, &noCore);
            }
            if (setrlimit(resource.resource, &bound) != 0)
                _exit(125);
        }
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (interrupt.toJob)
        setpgid(pid, pid);
    close(out[1]);
    close(errors[1]);
    pollfd ends[3] = {{out[0], POLLIN, 0}, {errors[0], POLLIN, 0}, {reads, POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.errors};
    int openEnds = 2;
    const auto deadline = std::chrono::steady_clock::now() + scaledRunLimit(limit);
    std::chrono::steady_clock::time_point signalledAt;
    std::chrono::nanoseconds programWaitAtSignal{0};
    std::chrono::nanoseconds testWaitAtSignal{0};
    char buffer[4096];
    while (openEnds > 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            run.timedOut = true;
            break;
        }
        const bool marked = interrupt.read.empty() ? run.errors.find(interrupt.line) != std::string::npos : fileRead;
        if ((interrupt.signal || interrupt.instead) && !run.signalled && marked) {
            if (interrupt.instead)
                interrupt.instead();
            else
                kill(interrupt.toJob ? -pid : pid, interrupt.signal);
            run.signalled = true;
            signalledAt = std::chrono::steady_clock::now();
            programWaitAtSignal = runQueueWait(std::to_string(pid));
            testWaitAtSignal = runQueueWait("thread-self");
        }
        // Until the run writes, or a tenth of a second to look at the deadline again.
        if (poll(ends, 3, 100) <= 0)
            continue;
        if (ends[2].revents & POLLIN) {
            char events[4096];
            fileRead = read(reads, events, sizeof events) > 0 || fileRead;
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || !(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<size_t>(got));
            } else {
                close(ends[i].fd);
                ends[i].fd = -1;
                --openEnds;
            }
        }
    }
    for (const pollfd& end : ends)
        if (end.fd >= 0)
            close(end.fd);
    if (run.timedOut)
        kill(interrupt.toJob ? -pid : pid, SIGKILL);
    // The end after a signal is taken when the program ends, before it is
    // reaped, so that its waits for a processor can still be read.
    if (run.signalled && !run.timedOut) {
        const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        if (handle >= 0) {
            pollfd end{handle, POLLIN, 0};
            if (poll(&end, 1, msUntil(deadline)) > 0) {
                run.endedAfterSignal = std::chrono::steady_clock::now() - signalledAt;
                run.keptWaitingAfterSignal = (runQueueWait(std::to_string(pid)) - programWaitAtSignal) +
                                             (runQueueWait("thread-self") - testWaitAtSignal);
            }
            close(handle);
        }
    }
    // Its outputs closed, the run ends too; one that does not by the
    // deadline is killed.
    int status = 0;
    rusage usage{};
    if (!endedWithin(pid, std::chrono::milliseconds(msUntil(deadline)), status, &usage))
        run.timedOut = true;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    run.processorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    if (run.signalled && run.endedAfterSignal.count() == 0.0)
        run.endedAfterSignal = std::chrono::steady_clock::now() - signalledAt;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

} // namespace test
