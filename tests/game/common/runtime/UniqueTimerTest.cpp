/*
 * Checks the game's timer on top of the engine's: how a tick's length is limited and added up, how
 * a tick without an argument measures it, and that stopping and speed reach the engine timer. The
 * clock is driven by hand through a reference, so the tests choose how much time passes and never
 * wait.
 */
#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "core/os.h"
#include "device/SVuzCreationParameters.h"
#include "device/VuzDevice.h"

#include "DrivenClock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A headless device with the null driver gives the engine timer.
class UniqueTimerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::useHeadlessSDL();
        vuz::SVuzCreationParameters parameters;
        parameters.driverType = vuz::video::EDT_NULL;
        device = vuz::createDeviceEx(parameters);
        ASSERT_NE(device, nullptr);
        Root::GetSingleton()->m_device = device;
    }

    void TearDown() override
    {
        // Root holds the device pointer, so it is deleted before the device is dropped. TearDown
        // also runs when SetUp's assertion failed, hence the null check below.
        SAFE_DELETE(Root::Instance());
        if (device)
            device->drop();
    }

    // Built with the fixture, so time is already under the test's control when SetUp creates the
    // device.
    test::DrivenClock clock{1000};
    vuz::u32& now = test::DrivenClock::now();
    vuz::VuzDevice* device = nullptr;
};

TEST_F(UniqueTimerTest, StepsAreClampedTo60AndSummed)
{
    UniqueTimer timer;
    struct Step {
        int measured;
        unsigned interval;
        unsigned clock;
    };
    // The running clock adds the limited steps: 33, then 33 + 60 = 93, then 153. A negative step
    // counts as 60, not as 0.
    const Step steps[] = {{33, 33, 33}, {200, 60, 93}, {-5, 60, 153}, {0, 0, 153}, {60, 60, 213}};
    for (const Step& s : steps) {
        timer.Tick(s.measured);
        EXPECT_EQ(timer.GetIntervalTime(), s.interval) << s.measured;
        EXPECT_EQ(timer.GetCurrentTime(), s.clock) << s.measured;
    }
}

TEST_F(UniqueTimerTest, MeasuringTickReadsTheEngineTimer)
{
    UniqueTimer timer;
    now += 25;
    timer.Tick();
    EXPECT_EQ(timer.GetIntervalTime(), 25u);
    now += 500;
    timer.Tick();
    EXPECT_EQ(timer.GetIntervalTime(), 60u);
    // 25 + 60 = 85: the game's clock falls behind after a long gap, while the real time below
    // keeps the full 525.
    EXPECT_EQ(timer.GetCurrentTime(), 85u);
    EXPECT_EQ(timer.GetRealTime(), now);
}

TEST_F(UniqueTimerTest, ForwardsToTheEngineTimer)
{
    UniqueTimer timer;
    timer.Stop();
    EXPECT_TRUE(timer.IsStopped());
    timer.Start();
    EXPECT_FALSE(timer.IsStopped());
    timer.SetSpeed(2.0f);
    EXPECT_EQ(timer.GetSpeed(), 2.0f);
    timer.SetSpeed(1.0f);
}

} // namespace
