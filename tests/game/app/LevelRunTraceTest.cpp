// The run's level trace turns the level's step trace on only when asked, and
// off again when it ends, so no later frame reaches a trace that is gone.

#include "app/LevelRunTrace.h"
#include "states/LevelFrameTrace.h"

#include <gtest/gtest.h>

TEST(LevelRunTrace, TheStepTraceIsOnOnlyWhileAPlayTraceLives)
{
    ASSERT_FALSE(LevelFrameTrace::IsOn());
    {
        LevelRunTrace loadingOnly(false);
        EXPECT_FALSE(LevelFrameTrace::IsOn());
    }
    {
        LevelRunTrace play(true);
        EXPECT_TRUE(LevelFrameTrace::IsOn());
        LevelFrameTrace::Step("camera");
        play.FrameDrawn();
    }
    EXPECT_FALSE(LevelFrameTrace::IsOn());
    LevelFrameTrace::Step("camera");
}
