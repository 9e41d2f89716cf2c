/*
 * Reverses byte order, forwards log lines, draws pseudo-random numbers and keeps a virtual clock,
 * the last three on static state shared by the whole program. Virtual time is LastVirtualTime plus
 * the scaled distance from StartRealTime to StaticTime, and tick must run for that distance to
 * grow. Changes of speed and restarts first move both stamps to the present, so time already
 * counted is not scaled again.
 */
#include "core/os.h"

#include <SDL.h>

#include <cstring>

namespace vuz {
namespace os {

// The shift works on a promoted int, and the cast drops the surplus: 0x1234 gives 0x123412, then
// 0x3412.
u16 Byteswap::byteswap(u16 num) { return static_cast<u16>((num << 8) | (num >> 8)); }

s16 Byteswap::byteswap(s16 num) { return static_cast<s16>(byteswap(static_cast<u16>(num))); }

u32 Byteswap::byteswap(u32 num)
{
    return (num << 24) | ((num & 0xFF00u) << 8) | ((num >> 8) & 0xFF00u) | (num >> 24);
}

s32 Byteswap::byteswap(s32 num) { return static_cast<s32>(byteswap(static_cast<u32>(num))); }

f32 Byteswap::byteswap(f32 num)
{
    // Copying the bits swaps the representation, not the numeric value, and respects the aliasing
    // rules.
    u32 bits;
    std::memcpy(&bits, &num, sizeof bits);
    bits = byteswap(bits);
    f32 out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

ILogger* Printer::Logger = nullptr;

// The log is silent unless a logger is attached, which the program never
// does; print stays silent, since the logger itself prints through it.
void Printer::print(const c8*) {}

void Printer::log(const c8* message, ELOG_LEVEL level)
{
    if (Logger)
        Logger->log(message, level);
}

void Printer::log(const c8* message, const c8* hint, ELOG_LEVEL level)
{
    if (Logger)
        Logger->log(message, hint, level);
}

void Printer::log(const wchar_t* message, ELOG_LEVEL level)
{
    if (Logger)
        Logger->log(message, level);
}

void Printer::logTo(ILogger* logger, const c8* message, ELOG_LEVEL level)
{
    if (logger)
        logger->log(message, level);
    else
        log(message, level);
}

void Printer::logTo(ILogger* logger, const c8* message, const c8* hint, ELOG_LEVEL level)
{
    if (logger)
        logger->log(message, hint, level);
    else
        log(message, hint, level);
}

void Printer::setLogLevel(ELOG_LEVEL) {}
ELOG_LEVEL Printer::getLogLevel() { return ELL_NONE; }

namespace {
const s32 RAND_A = 40692;
const s32 RAND_M = 2147483399;
const s32 RAND_Q = 52774; // RAND_M / RAND_A
const s32 RAND_R = 3791;  // RAND_M % RAND_A
const s32 RAND_START_SEED = 0x0f0f0f0f;
} // namespace

s32 Randomizer::seed = RAND_START_SEED;

s32 Randomizer::rand()
{
    // Seed 60000 splits into quotient 1 and remainder 7226: 40692 * 7226 - 3791 = 294036601, which
    // is 40692 * 60000 modulo RAND_M without leaving 32 bits.
    seed = RAND_A * (seed % RAND_Q) - RAND_R * (seed / RAND_Q);
    if (seed < 0)
        seed += RAND_M;
    return seed;
}

void Randomizer::reset() { seed = RAND_START_SEED; }

namespace {
u32 sdlTicks() { return SDL_GetTicks(); }
} // namespace

s32 Timer::VirtualTimerStopCounter = 0;
u32 Timer::LastVirtualTime = 0;
u32 Timer::StaticTime = 0;
u32 Timer::StartRealTime = 0;
u32 Timer::TickCount = 0;
f32 Timer::VirtualTimerSpeed = 1.0f;
Timer::RealTimeSource Timer::Source = sdlTicks;

void Timer::setRealTimeSource(RealTimeSource source) { Source = source ? source : sdlTicks; }

u32 Timer::getRealTime() { return Source(); }

void Timer::initTimer() { initVirtualTimer(); }

void Timer::initVirtualTimer() { StaticTime = StartRealTime = getRealTime(); }

u32 Timer::getTime()
{
    if (isStopped())
        return LastVirtualTime;
    // With LastVirtualTime 1000, stamps 5000 and 5400 and speed 0.5 this yields 1200. The unsigned
    // difference also survives a wrap of the tick count.
    return LastVirtualTime + static_cast<u32>((StaticTime - StartRealTime) * VirtualTimerSpeed);
}

void Timer::setTime(u32 time)
{
    StaticTime = StartRealTime = getRealTime();
    LastVirtualTime = time;
}

void Timer::setSpeed(f32 speed)
{
    // Banks the time elapsed at the old speed before the new one applies.
    setTime(getTime());
    VirtualTimerSpeed = speed < 0.0f ? 0.0f : speed;
}

f32 Timer::getSpeed() { return VirtualTimerSpeed; }

void Timer::stopTimer()
{
    // The time must be frozen before the counter changes, because getTime then returns
    // LastVirtualTime. Nested stops keep the first value.
    if (!isStopped())
        LastVirtualTime = getTime();
    --VirtualTimerStopCounter;
}

void Timer::startTimer()
{
    ++VirtualTimerStopCounter;
    // Only the start that brings the counter back to zero resumes, rebasing so that the pause is
    // not counted.
    if (!isStopped())
        setTime(LastVirtualTime);
}

// Any nonzero count means stopped, so stops and starts must pair up.
bool Timer::isStopped() { return VirtualTimerStopCounter != 0; }

void Timer::tick()
{
    StaticTime = getRealTime();
    ++TickCount;
}

} // namespace os
} // namespace vuz
