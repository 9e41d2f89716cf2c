#include "common/runtime/QuitSignals.h"

#include <csignal>
#include <sys/time.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t s_signals = 0;

// A script stuck inside one call of Lua's library (a pattern that backtracks
// for ever, a repetition without end) never reaches the point where the note
// is looked at: past this the process ends all the same.
const suseconds_t ORDERLY_END_MICROSECONDS = 1000000;

// Only async-signal-safe work in both.
void OnQuitSignal(int)
{
    if (s_signals)
        _exit(QUIT_SIGNAL_STATUS);
    s_signals = 1;
    itimerval deadline = {};
    deadline.it_value.tv_sec = ORDERLY_END_MICROSECONDS / 1000000;
    deadline.it_value.tv_usec = ORDERLY_END_MICROSECONDS % 1000000;
    setitimer(ITIMER_REAL, &deadline, nullptr);
}

void OnOrderlyEndOverdue(int) { _exit(QUIT_SIGNAL_STATUS); }

void Handle(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Reads and waits that a signal interrupts carry on; the note is looked at after.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

void InstallQuitSignalHandlers()
{
    Handle(SIGALRM, OnOrderlyEndOverdue);
    Handle(SIGINT, OnQuitSignal);
    Handle(SIGTERM, OnQuitSignal);
}

bool IsQuitSignalled() { return s_signals != 0; }
