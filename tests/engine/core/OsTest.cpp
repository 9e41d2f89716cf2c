/*
 * Tests byte swapping, the random sequence, log forwarding and the virtual timer. These are
 * reached through static calls, so state carries over from one test to the next: the random test
 * resets the generator first, the logger is attached only within a scope, and the timer fixture
 * rebuilds its state before each test. The timer tests replace the real clock with a counter,
 * which makes elapsed time exact.
 */
#include "core/CTimer.h"
#include "core/os.h"

#include "RecordingLogger.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using vuz::os::Byteswap;
using vuz::os::Randomizer;
using vuz::os::Timer;

TEST(Byteswap, ReversesBytesOfEveryWidth)
{
    EXPECT_EQ(Byteswap::byteswap(vuz::u32(0x11223344)), 0x44332211u);
    EXPECT_EQ(Byteswap::byteswap(vuz::s32(0x11223344)), 0x44332211);
    EXPECT_EQ(Byteswap::byteswap(vuz::u16(0xABCD)), 0xCDABu);
    // 384 is 0x0180, which swaps to 0x8001; read as a signed 16-bit value that is -32767.
    EXPECT_EQ(Byteswap::byteswap(vuz::s16(384)), -32767);

    const vuz::f32 value = 1.5f;
    vuz::u32 bits, swappedBits;
    const vuz::f32 swapped = Byteswap::byteswap(value);
    // The swapped float is compared by its bits, because the reversed pattern need not be a
    // meaningful number. 1.5f is 0x3FC00000 and becomes 0x0000C03F.
    std::memcpy(&bits, &value, 4);
    std::memcpy(&swappedBits, &swapped, 4);
    EXPECT_EQ(swappedBits, Byteswap::byteswap(bits));
}

TEST(Randomizer, FollowsItsSequenceAndRestartsOnReset)
{
    Randomizer::reset();
    EXPECT_EQ(Randomizer::rand(), 632802407);
    EXPECT_EQ(Randomizer::rand(), 1669591634);
    EXPECT_EQ(Randomizer::rand(), 1237959964);
    // Both bounds are exclusive, so a draw lies between 1 and 2147483398.
    for (int i = 0; i < 10000; ++i) {
        const vuz::s32 v = Randomizer::rand();
        ASSERT_GT(v, 0);
        ASSERT_LT(v, 2147483399);
    }
    Randomizer::reset();
    EXPECT_EQ(Randomizer::rand(), 632802407);
}

TEST(Printer, IsSilent)
{
    // Capturing has to begin before the calls, and reading a capture also ends it.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    vuz::os::Printer::print("hello");
    vuz::os::Printer::log("warning", vuz::ELL_WARNING);
    vuz::os::Printer::log("error", "hint", vuz::ELL_ERROR);
    vuz::os::Printer::log(L"wide", vuz::ELL_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(vuz::os::Printer::getLogLevel(), vuz::ELL_NONE);
    EXPECT_EQ(vuz::os::Printer::Logger, nullptr);
}

TEST(Printer, PassesLogLinesOnlyToAnAttachedLogger)
{
    // Declared outside the block because the logger is detached when the block ends, and the lines
    // are checked after that.
    std::vector<test::RecordingLogger::Line> lines;
    {
        test::AttachedLogger log;
        EXPECT_NE(vuz::os::Printer::Logger, nullptr);
        vuz::os::Printer::print("printed");
        vuz::os::Printer::log("warning", vuz::ELL_WARNING);
        vuz::os::Printer::log("error", "hint", vuz::ELL_ERROR);
        vuz::os::Printer::log(L"wide", vuz::ELL_INFORMATION);
        lines = log.lines();
    }
    EXPECT_EQ(vuz::os::Printer::Logger, nullptr);

    // Four calls leave three lines: print() does not reach the logger, while log() does for narrow
    // and wide text.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "warning");
    EXPECT_EQ(lines[0].level, vuz::ELL_WARNING);
    EXPECT_EQ(lines[1].text, "error");
    EXPECT_EQ(lines[1].hint, "hint");
    EXPECT_EQ(lines[1].level, vuz::ELL_ERROR);
    EXPECT_EQ(lines[2].text, "wide");
    EXPECT_EQ(lines[2].level, vuz::ELL_INFORMATION);
}

// The virtual timer reads a clock the test moves by hand.
class VirtualTimer : public testing::Test
{
protected:
    // Static, so that clock() can be passed as a plain function without an object.
    static vuz::u32 now;
    static vuz::u32 clock() { return now; }

    void SetUp() override
    {
        now = 1000;
        Timer::setRealTimeSource(clock);
        // Stops nest, so a test that ended early may leave several open; one start would not be
        // enough.
        while (Timer::isStopped())
            Timer::startTimer();
        Timer::setSpeed(1.0f);
        Timer::initTimer();
        Timer::setTime(0);
    }
    void TearDown() override { Timer::setRealTimeSource(nullptr); }

    // Ticks after moving the clock, because virtual time only catches up on a tick.
    void advance(vuz::u32 ms)
    {
        now += ms;
        Timer::tick();
    }
};
vuz::u32 VirtualTimer::now = 0;

TEST_F(VirtualTimer, MovesOnlyOnTick)
{
    now += 50;
    EXPECT_EQ(Timer::getTime(), 0u);
    Timer::tick();
    EXPECT_EQ(Timer::getTime(), 50u);
    EXPECT_EQ(Timer::getRealTime(), 1050u);
}

TEST_F(VirtualTimer, SpeedScalesFromTheNextTickAndNegativeStopsIt)
{
    advance(100);
    Timer::setSpeed(2.0f);
    EXPECT_EQ(Timer::getTime(), 100u);
    // 30 real ms at speed 2 add 60 to the 100 already counted; the earlier time is not rescaled.
    advance(30);
    EXPECT_EQ(Timer::getTime(), 160u);

    // A negative speed is stored as 0. Time then stands still, yet the timer does not count as
    // stopped.
    Timer::setSpeed(-1.0f);
    EXPECT_EQ(Timer::getSpeed(), 0.0f);
    advance(500);
    EXPECT_EQ(Timer::getTime(), 160u);
    EXPECT_FALSE(Timer::isStopped());
}

TEST_F(VirtualTimer, StopsNestAndStartResumesFromTheStoppedTime)
{
    advance(40);
    Timer::stopTimer();
    Timer::stopTimer();
    advance(100);
    EXPECT_TRUE(Timer::isStopped());
    EXPECT_EQ(Timer::getTime(), 40u);

    // One start undoes one of the two stops, so the next 100 ms are still lost. After the second
    // start time goes on from 40, and 10 ms more give 50.
    Timer::startTimer();
    EXPECT_TRUE(Timer::isStopped());
    advance(100);
    EXPECT_EQ(Timer::getTime(), 40u);

    Timer::startTimer();
    EXPECT_FALSE(Timer::isStopped());
    EXPECT_EQ(Timer::getTime(), 40u);
    advance(10);
    EXPECT_EQ(Timer::getTime(), 50u);
}

TEST_F(VirtualTimer, CTimerForwardsToTheStaticTimer)
{
    vuz::CTimer* timer = new vuz::CTimer;
    // Time set to 500 plus 20 ms at speed 1 gives 520, read through the object but kept by the
    // static timer.
    timer->setTime(500);
    now += 20;
    timer->tick();
    EXPECT_EQ(timer->getTime(), 520u);
    timer->stop();
    EXPECT_TRUE(timer->isStopped());
    EXPECT_TRUE(Timer::isStopped());
    timer->start();
    timer->setSpeed(3.0f);
    EXPECT_EQ(timer->getSpeed(), 3.0f);
    EXPECT_EQ(timer->getRealTime(), now);
    EXPECT_TRUE(timer->drop());
}

} // namespace
