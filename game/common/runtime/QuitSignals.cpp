#include "common/runtime/QuitSignals.h"

#include <csignal>
#include <unistd.h>

namespace {

volatile sig_atomic_t s_signals = 0;

// Only async-signal-safe work here.
void OnQuitSignal(int)
{
    if (s_signals)
        _exit(QUIT_SIGNAL_STATUS);
    s_signals = 1;
}

} // namespace

void InstallQuitSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Reads and waits that a signal interrupts carry on; the note is looked at after.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool IsQuitSignalled() { return s_signals != 0; }
