#include "lua/RunWatchdog.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace lua_tinker {

namespace {

// What the handler reads. It ignores every expiry while s_armed is clear, so
// the watch is changed only then, and an expiry of a watch that has ended
// (queued before its timer was stopped) is never taken for the next one's.
volatile sig_atomic_t s_armed = 0;
volatile sig_atomic_t s_timeIsUp = 0;
watched_run s_watched;

// The timer of the calling thread, made on its first watch. A forked child
// (a death test) has none of its parent's timers and makes its own.
struct ThreadTimer
{
    timer_t id{};
    pid_t owner = 0;
    // Why the last try to make it failed, when it did.
    char fault[128] = "";

    ~ThreadTimer()
    {
        if (owner == getpid())
            timer_delete(id);
    }
};
thread_local ThreadTimer t_timer;

// A real-time signal of its own: nothing else sends it, and a kill of it
// from outside (not SI_TIMER) is ignored.
int watchdogSignal() { return SIGRTMIN + 1; }

void leaveLastLine()
{
    const char* text = s_watched.lastLine;
    std::size_t left = text ? s_watched.lastLineLength : 0;
    while (left > 0) {
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

// Only async-signal-safe work: lua_sethook only stores the hook in the
// state, as Lua's own interpreter does it from its interrupt handler.
void onExpiry(int, siginfo_t* info, void*)
{
    if (!s_armed || info->si_code != SI_TIMER)
        return;
    if (!s_timeIsUp) {
        s_timeIsUp = 1;
        lua_sethook(s_watched.state, s_watched.hook, LUA_MASKCOUNT, 1);
        return;
    }
    leaveLastLine();
    if (s_watched.status < 0)
        std::abort();
    _exit(s_watched.status);
}

void handleExpiries()
{
    static bool handled = false;
    if (handled)
        return;
    struct sigaction action = {};
    action.sa_sigaction = onExpiry;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(watchdogSignal(), &action, nullptr);
    handled = true;
}

bool haveTimer()
{
    if (t_timer.owner == getpid())
        return true;
    handleExpiries();
    sigevent event = {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = watchdogSignal();
    event._sigev_un._tid = gettid();
    if (timer_create(CLOCK_THREAD_CPUTIME_ID, &event, &t_timer.id) != 0) {
        std::snprintf(t_timer.fault, sizeof t_timer.fault, "timer_create: %s", std::strerror(errno));
        return false;
    }
    t_timer.fault[0] = '\0';
    t_timer.owner = getpid();
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, watchdogSignal());
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    return true;
}

timespec timeOf(double seconds)
{
    timespec time{};
    time.tv_sec = static_cast<time_t>(seconds);
    time.tv_nsec = static_cast<long>((seconds - static_cast<double>(time.tv_sec)) * 1e9);
    // A zero time would stop the timer instead.
    if (time.tv_sec <= 0 && time.tv_nsec <= 0)
        time.tv_nsec = 1;
    return time;
}

} // namespace

watched_run watch(const watched_run& run)
{
    const watched_run previous = s_watched;
    s_armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (t_timer.owner == getpid()) {
        // An expiry queued before this is delivered as the call returns, and ignored.
        const itimerspec stopped = {};
        timer_settime(t_timer.id, 0, &stopped, nullptr);
    }
    s_watched = run;
    s_timeIsUp = 0;
    if (!run.state || !haveTimer())
        return previous;
    itimerspec expiries{};
    expiries.it_value = timeOf(run.deadline);
    expiries.it_interval = timeOf(run.grace);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    s_armed = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    timer_settime(t_timer.id, TIMER_ABSTIME, &expiries, nullptr);
    return previous;
}

const char* missing_watchdog()
{
    return t_timer.owner == getpid() || !t_timer.fault[0] ? nullptr : t_timer.fault;
}

bool time_is_up() { return s_timeIsUp != 0; }

double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace lua_tinker
