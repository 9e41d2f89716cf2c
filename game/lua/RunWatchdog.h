#pragma once

// The processor-time watchdog of the limited runs (LuaTinker.h): a timer on
// the processor-time clock of the thread that runs the script, armed for the
// run's limit. Its first expiry sets a hook on the run's state, and the hook
// ends the run with a Lua error at the next instruction, as Lua's own
// stand-alone interpreter stops a script on an interrupt. Where no hook can
// run (inside one call of a C function such as a pattern that backtracks for
// ever, or in a __gc metamethod, during which Lua runs no hooks), the second
// expiry, a short grace later, writes the run's last line on standard error
// and ends the process at once.

#include <lua.hpp>

#include <cstddef>

namespace lua_tinker {

// The grace between the two expiries, in processor time: far more than a
// single instruction or the unwinding of an error takes.
constexpr double WATCHDOG_GRACE_SECONDS = 0.25;

// What is watched: a run of `state` on the calling thread.
struct watched_run
{
    lua_State* state = nullptr;
    // Set on the state at the first expiry, to be called at its next
    // instruction; it raises the run's error.
    lua_Hook hook = nullptr;
    // The processor time of the thread at which the time is up (seconds).
    double deadline = 0.0;
    double grace = WATCHDOG_GRACE_SECONDS;
    // The line the process leaves at the second expiry, newline included,
    // and the status it ends with; a negative status aborts instead. The text
    // must stay until the watch ends.
    const char* lastLine = nullptr;
    std::size_t lastLineLength = 0;
    int status = -1;
};

// Watches `run` from now on, or nothing for a run without a state; returns
// what was watched before, so that a nested run can give it back (its
// deadline is kept, and a deadline already past fires at once).
watched_run watch(const watched_run& run);

// Why the calling thread has no watchdog, after a watch that found none
// ("timer_create: Resource temporarily unavailable", where the process may
// queue no more signals): the run is not watched. Null when it has one.
const char* missing_watchdog();

// Whether the watched run's time is up.
bool time_is_up();

// The processor time of the calling thread, in seconds.
double thread_seconds();

} // namespace lua_tinker
