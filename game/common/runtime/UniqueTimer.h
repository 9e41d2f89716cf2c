#pragma once

#include "common/base/IFrameClock.h"

namespace vuz {
class ITimer;
}

// The application timer: turns each measured frame interval into a clamped
// game step and sums the steps into the game clock.
class UniqueTimer : public IFrameClock
{
public:
    // Borrows the device's engine timer through Root.
    UniqueTimer();
    ~UniqueTimer() override {}

    // One frame: the measured interval, clamped to 60 ms.
    void Tick(int interval);
    // One frame measured by the engine timer itself.
    void Tick();

    unsigned GetIntervalTime() const override { return m_intervalTime; }
    unsigned GetCurrentTime() const { return m_currentTime; }
    unsigned GetRealTime() const;
    void SetCurrentTime(unsigned time) { m_currentTime = time; }
    void SetIntervalTime(unsigned time) { m_intervalTime = time; }

    float GetSpeed() const;
    void SetSpeed(float speed);
    bool IsStopped() const;
    void SetTime(unsigned time);
    void Start();
    void Stop();

private:
    void Advance(unsigned interval, unsigned engineTime);

    vuz::ITimer* m_engineTimer;
    unsigned m_lastTime;
    unsigned m_currentTime;
    unsigned m_intervalTime;
};
