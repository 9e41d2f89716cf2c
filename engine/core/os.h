#pragma once

// Small operating-system helpers of the engine: byte swapping, the log sink,
// a pseudo-random generator and the static virtual timer.

#include "core/ILogger.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace os {

class Byteswap
{
public:
    static u16 byteswap(u16 num);
    static s16 byteswap(s16 num);
    static u32 byteswap(u32 num);
    static s32 byteswap(s32 num);
    static f32 byteswap(f32 num);
};

// The engine log is silent: nothing is printed, and the lines reach a logger
// only when one is attached as Logger, which the program never does.
class Printer
{
public:
    static void print(const c8* message);
    static void log(const c8* message, ELOG_LEVEL level = ELL_INFORMATION);
    static void log(const c8* message, const c8* hint, ELOG_LEVEL level = ELL_INFORMATION);
    static void log(const wchar_t* message, ELOG_LEVEL level = ELL_INFORMATION);
    // To the given logger, or to the engine log without one.
    static void logTo(ILogger* logger, const c8* message, ELOG_LEVEL level);
    static void logTo(ILogger* logger, const c8* message, const c8* hint, ELOG_LEVEL level);
    static void setLogLevel(ELOG_LEVEL level);
    static ELOG_LEVEL getLogLevel();

    static ILogger* Logger;
};

// Multiplicative congruential generator (multiplier 40692, modulus
// 2147483399), evaluated with Schrage's method so nothing overflows.
class Randomizer
{
public:
    static s32 rand();
    static void reset();

private:
    static s32 seed;
};

class Timer
{
public:
    typedef u32 (*RealTimeSource)();

    static u32 getRealTime();
    static void initTimer();
    static void initVirtualTimer();

    static u32 getTime();
    static void setTime(u32 time);
    static void setSpeed(f32 speed);
    static f32 getSpeed();
    static void stopTimer();
    static void startTimer();
    static bool isStopped();
    static void tick();

    // The real-time clock is SDL's tick count; tests drive their own clock.
    static void setRealTimeSource(RealTimeSource source);

private:
    static s32 VirtualTimerStopCounter;
    static u32 LastVirtualTime;
    static u32 StaticTime;
    static u32 StartRealTime;
    static u32 TickCount;
    static f32 VirtualTimerSpeed;
    static RealTimeSource Source;
};

} // namespace os
} // namespace vuz
