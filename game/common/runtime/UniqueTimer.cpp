/*
 * Keeps a game clock that advances by clamped steps beside the engine's own timer. Both Tick forms
 * tick the engine timer first, then hand an interval to Advance, which clamps it, adds it to the
 * clock and keeps the engine time for the next measurement.
 */
#include "common/runtime/UniqueTimer.h"

#include "common/runtime/Root.h"
#include "core/ITimer.h"
#include "device/VuzDevice.h"

namespace {
// No frame moves the game by more than this, however long it took.
const unsigned MAX_GAME_STEP = 60;
} // namespace

UniqueTimer::UniqueTimer() : m_engineTimer(Root::GetSingleton()->m_device->getTimer()), m_lastTime(0), m_currentTime(0), m_intervalTime(0)
{
    m_lastTime = m_engineTimer->getTime();
}

void UniqueTimer::Advance(unsigned interval, unsigned engineTime)
{
    // Unsigned on purpose: an interval that wrapped below zero clamps too.
    m_intervalTime = interval > MAX_GAME_STEP ? MAX_GAME_STEP : interval;
    // The engine time is kept unclamped, so the rest of a long frame is dropped, not caught up
    // later: 200 ms adds 60.
    m_lastTime = engineTime;
    m_currentTime += m_intervalTime;
}

void UniqueTimer::Tick(int interval)
{
    m_engineTimer->tick();
    Advance(static_cast<unsigned>(interval), m_engineTimer->getTime());
}

void UniqueTimer::Tick()
{
    m_engineTimer->tick();
    const unsigned now = m_engineTimer->getTime();
    Advance(now - m_lastTime, now);
}

unsigned UniqueTimer::GetRealTime() const { return m_engineTimer->getRealTime(); }
float UniqueTimer::GetSpeed() const { return m_engineTimer->getSpeed(); }
void UniqueTimer::SetSpeed(float speed) { m_engineTimer->setSpeed(speed); }
bool UniqueTimer::IsStopped() const { return m_engineTimer->isStopped(); }
void UniqueTimer::SetTime(unsigned time) { m_engineTimer->setTime(time); }
void UniqueTimer::Start() { m_engineTimer->start(); }
void UniqueTimer::Stop() { m_engineTimer->stop(); }
