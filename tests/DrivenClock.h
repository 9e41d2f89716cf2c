#pragma once

// The engine's real-time clock, moved by hand for as long as the object lives.

#include "core/os.h"

#include <cstdlib>

namespace test {

class DrivenClock
{
public:
    explicit DrivenClock(vuz::u32 start)
    {
        now() = start;
        vuz::os::Timer::setRealTimeSource(read);
    }
    ~DrivenClock() { vuz::os::Timer::setRealTimeSource(nullptr); }
    DrivenClock(const DrivenClock&) = delete;
    DrivenClock& operator=(const DrivenClock&) = delete;

    static vuz::u32& now()
    {
        static vuz::u32 s_now = 0;
        return s_now;
    }

private:
    static vuz::u32 read() { return now(); }
};

// Without a display SDL would fall back to a terminal driver; a variable
// set from outside (ctest, or a window run under Xvfb) wins.
inline void useHeadlessSDL()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

} // namespace test
