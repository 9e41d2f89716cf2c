/*
 * Exercises the game's process-wide settings through their setters and getters: motion sensor,
 * frame limit, device language, banner messages, accelerometer and resource error. All of it is
 * global state that outlives a test, so several tests put back what they changed before they end.
 * Language and banner pass through the platform layer, whose pdl functions plant a value for the
 * game to read or list the calls the game made. The last tests pin down which message a resource
 * error keeps.
 */
#include "common/runtime/GameGlobals.h"

#include "common/base/LoadFault.h"

#include "pdl.h"

#include <gtest/gtest.h>

namespace {

TEST(GameGlobals, ScreenConstantsAndCameraSize)
{
    EXPECT_EQ(GetLogicScreenWidth(), 480);
    EXPECT_EQ(GetLogicScreenHeight(), 320);
    EXPECT_EQ(CAMERA_WIDTH, 1080);
    EXPECT_EQ(CAMERA_HEIGHT, 720);
}

TEST(GameGlobals, MotionSensorIsClampedToHalf)
{
    // Both ends of the range belong to it: 0.7 comes back as 0.5 and -2.0 as -0.5, while 0.25
    // passes unchanged. These results have exact binary forms, so comparing floats with EXPECT_EQ
    // holds.
    const float cases[][2] = {{0.7f, 0.5f}, {-2.0f, -0.5f}, {0.25f, 0.25f}, {-0.5f, -0.5f}, {0.5f, 0.5f}};
    for (const auto& c : cases) {
        SetMotionSensor(c[0]);
        EXPECT_EQ(GetMotionSensor(), c[1]) << c[0];
    }
    SetMotionSensor(0.0f);
}

TEST(GameGlobals, FrameLimitFollowsLoading)
{
    StartLoading();
    EXPECT_EQ(g_fps_limit, 70u);
    EndLoading();
    EXPECT_EQ(g_fps_limit, 33u);
    // An explicit value replaces the limit directly, and the reset returns it to the default of
    // 33, not to the loading value of 70.
    SetTickPerFrame(50);
    EXPECT_EQ(g_fps_limit, 50u);
    ResetTickPerFrame();
    EXPECT_EQ(g_fps_limit, 33u);
    EXPECT_EQ(GetDefaultTickPerFrame(), 33);
}

TEST(GameGlobals, DeviceLanguageKeepsTheTwoLetterCode)
{
    struct Case {
        const char* platform;
        const char* expected;
    };
    const Case cases[] = {{"de_DE", "de"}, {"ja_JP", "ja"}, {"fr", "fr"}, {"x", "x"}};
    for (const Case& c : cases) {
        platform::pdlSetLanguage(c.platform);
        // The old text shows a missing terminator: for "x", writing the letter alone would leave
        // "xunk".
        char buffer[16] = "junk";
        GetDeviceLanguage(buffer);
        EXPECT_STREQ(buffer, c.expected);
    }
    // Longer than the 16 bytes the game offers: the platform refuses it.
    platform::pdlSetLanguage("a_very_long_language_name");
    // A refused name has to leave an empty string, not the text that was in the buffer before.
    char buffer[16] = "junk";
    GetDeviceLanguage(buffer);
    EXPECT_STREQ(buffer, "");
    platform::pdlSetLanguage("");
}

TEST(GameGlobals, BannerSettingTellsThePlatform)
{
    // The call log is shared by the whole process, so it is emptied first for the exact comparison
    // below.
    platform::pdlClearCalls();
    SetBannerMessageEnabled(false);
    EXPECT_FALSE(IsBannerMessageEnabled());
    SetBannerMessageEnabled(true);
    EXPECT_TRUE(IsBannerMessageEnabled());
    const std::vector<platform::PdlCall> expected = {{"BannerMessagesEnable", 0, ""}, {"BannerMessagesEnable", 1, ""}};
    EXPECT_EQ(platform::pdlCalls(), expected);
}

TEST(GameGlobals, NoAccelerometerReadsZeros)
{
    ASSERT_EQ(g_joystick, nullptr);
    // Starting from 1 proves that the zeros are written by the call.
    float x = 1, y = 1, z = 1;
    GetAccelerometerParams(&x, &y, &z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, 0.0f);
}

TEST(GameGlobals, ResourceErrorSticks)
{
    EXPECT_FALSE(IsResourceError());
    SetResourceError();
    EXPECT_TRUE(IsResourceError());
    g_resourceError = false;
}

// The first message is the one the program ends with: later failures are
// consequences of it. One set without a message leaves room for one.
TEST(GameGlobals, TheResourceErrorKeepsItsFirstMessage)
{
    ClearResourceError();
    // This raises the error with an empty message, so the first real text can still fill it.
    SetResourceError();
    EXPECT_EQ(GetResourceErrorMessage(), "");
    SetResourceError("data/a.png: cut");
    SetResourceError("data/a.bsprite: could not be loaded");
    EXPECT_TRUE(IsResourceError());
    EXPECT_EQ(GetResourceErrorMessage(), "data/a.png: cut");
    ClearResourceError();
    EXPECT_FALSE(IsResourceError());
    EXPECT_EQ(GetResourceErrorMessage(), "");
}

// A load names the deepest file that failed during it, or itself.
TEST(GameGlobals, TheResourceErrorOfALoadNamesTheFaultRecordedSinceItBegan)
{
    LoadFault::Record("data/old.png", "an earlier, tolerated fault");
    // The mark is taken after the old fault, so that fault is not blamed on this load and the
    // message falls back to the file being loaded.
    const unsigned mark = LoadFault::Mark();
    ClearResourceError();
    SetResourceErrorOfLoad(mark, "data/menu.bsprite");
    EXPECT_EQ(GetResourceErrorMessage(), "data/menu.bsprite: could not be loaded");

    ClearResourceError();
    // Recorded after the mark, this fault now takes precedence over the name passed to the call.
    LoadFault::Record("data/menu.png", "PNG FATAL ERROR: Read Error");
    SetResourceErrorOfLoad(mark, "data/menu.bsprite");
    EXPECT_EQ(GetResourceErrorMessage(), "data/menu.png: PNG FATAL ERROR: Read Error");
    ClearResourceError();
}

} // namespace
