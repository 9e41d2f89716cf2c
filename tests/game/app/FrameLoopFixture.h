#pragma once

// The program's start-up, frame loop and shut-down, run in the test's own
// process on a headless device.

#include "app/CApplication.h"
#include "app/GameMain.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"

#include "pdl.h"

#include "DrivenClock.h"

#include <gtest/gtest.h>

namespace test {

// The frame loop on a headless device, with a clock the test moves by hand.
class FrameLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::useHeadlessSDL();
        gFrameElapsed = gFrameTimeElapsed = gRealTimeInterval = 0;
        gFps = 0.0f;
        platform::pdlClearCalls();
        ASSERT_TRUE(ProgramStartUp());
    }

    void TearDown() override
    {
        SetFixedFrameStep(false);
        SetFullSpeed(false);
        if (Root::Instance())
            ProgramShutDown();
        g_resourceError = false;
    }

    static UniqueTimer* gameTimer() { return Root::GetSingleton()->m_application->GetTimer(); }

    test::DrivenClock clock{5000};
    vuz::u32& now = test::DrivenClock::now();
};

} // namespace test
