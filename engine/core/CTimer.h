/*
 * Forwards each ITimer call to the static os::Timer and keeps no state of its own. Several CTimer
 * objects would therefore share one clock: stopping it, setting it or changing its speed through
 * one shows through the others.
 */
#pragma once

#include "core/ITimer.h"
#include "core/os.h"

namespace vuz {

// The device's timer: a thin face on the static virtual timer.
class CTimer : public ITimer
{
public:
    u32 getRealTime() const override { return os::Timer::getRealTime(); }
    u32 getTime() const override { return os::Timer::getTime(); }
    void setTime(u32 time) override { os::Timer::setTime(time); }
    void stop() override { os::Timer::stopTimer(); }
    void start() override { os::Timer::startTimer(); }
    void setSpeed(f32 speed = 1.0f) override { os::Timer::setSpeed(speed); }
    f32 getSpeed() const override { return os::Timer::getSpeed(); }
    bool isStopped() const override { return os::Timer::isStopped(); }
    void tick() override { os::Timer::tick(); }
};

} // namespace vuz
