/*
 * Checks how a fade keeps time, blends its two colours and covers the screen, at three depths: the
 * fader's own state and colour, the calls a recording driver receives, and the pixels really
 * drawn. Time passes only when a test calls frame(), which hands a chosen interval to the
 * application timer in the Root singleton and then draws the fader once. The fixtures are
 * therefore set up in order: the device, then the application that owns the timer, then Graphics
 * where a test needs it.
 */
#include "app/CApplication.h"
#include "common/draw2d/FadeInOut.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"

#include "game/GameFileSystemFixture.h"
#include "game/common/draw2d/GraphicsFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using vuz::video::SColor;

namespace {

// The fader advances by the application timer's last frame interval. The base
// fixture gives Root its device, and Graphics where the fade is drawn.
template <class DeviceFixture>
class FadeFixture : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // A fatal assertion or a skip in the base's SetUp returns only from that function, so it
        // has to be asked about here before Root is used.
        if (this->HasFatalFailure() || this->IsSkipped())
            return;
        Root::GetSingleton()->m_application = new CApplication();
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp, while the base fixture still stands.
        SAFE_DELETE(Root::GetSingleton()->m_application);
        DeviceFixture::TearDown();
    }

    // One draw() both advances the fade and paints it, so the interval must be set first. The
    // elapsed time is subtracted before the colour is drawn: frame(250) in a fade of 500 shows the
    // halfway colour.
    void frame(unsigned ms)
    {
        Root::GetSingleton()->m_application->GetTimer()->SetIntervalTime(ms);
        Fader.draw();
    }

    FadeInOut Fader;
};

// No Graphics: the fade runs without drawing.
class FadeInOutTest : public FadeFixture<test::GameFileSystemFixture>
{
};

class FadeRecording : public FadeFixture<test::GraphicsRecordingTest>
{
protected:
    void SetUp() override
    {
        FadeFixture::SetUp();
        makeGraphics();
        // Drops whatever was recorded while Graphics was made, so that the tests count the fader's
        // calls alone.
        Driver->Calls.clear();
    }
};

class FadeDrawing : public FadeFixture<test::GraphicsDrawingTest>
{
protected:
    static void clearToWhite()
    {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

} // namespace

TEST_F(FadeInOutTest, StartsIdleFromOpaqueBlackToClear)
{
    EXPECT_TRUE(Fader.isReady());
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_IDLE);
    EXPECT_EQ(Fader.m_color1.color, 0xFF000000u);
    EXPECT_EQ(Fader.m_color2.color, 0x00000000u);

    frame(100);
    EXPECT_EQ(Fader.m_timeLeft, 0) << "an idle fader does not advance";
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_IDLE);
}

TEST_F(FadeInOutTest, BlendsEachChannelByTheTimeGone)
{
    // The reverse of the default colours, so alpha climbs from 0 to 255 as the time runs out.
    Fader.setColor(SColor(0x00000000), SColor(0xFF000000));
    Fader.fadeOut(500);
    const struct
    {
        int timeLeft;
        unsigned alpha;
    } rows[] = {
        {500, 0},   // start
        {400, 50},  // h is 1 - 0.8 in single precision: 50.99, not 51
        {250, 127}, // 127.5 truncated
        {0, 255},   {-250, 255},
    };
    for (const auto& row : rows) {
        // Set directly, so each row tests the blend without a frame. At -250 the unclamped share
        // would be 1.5, and the row demands the plain end colour.
        Fader.m_timeLeft = row.timeLeft;
        EXPECT_EQ(Fader.GetCurrentColor().getAlpha(), row.alpha) << row.timeLeft;
    }

    // Red falls while blue rises and green stands still, so the channels must blend separately.
    // The duration of 500 from the fadeOut above still holds.
    Fader.setColor(SColor(255, 200, 100, 0), SColor(255, 0, 100, 200));
    Fader.m_timeLeft = 250;
    const SColor mid = Fader.GetCurrentColor();
    EXPECT_EQ(mid.getRed(), 100u);
    EXPECT_EQ(mid.getGreen(), 100u);
    EXPECT_EQ(mid.getBlue(), 100u);
}

TEST_F(FadeInOutTest, FadeOutKeepsCoveringAfterItsTime)
{
    Fader.fadeOut(500);
    frame(250);
    EXPECT_EQ(Fader.m_timeLeft, 250);
    EXPECT_FALSE(Fader.isReady());
    frame(250);
    frame(250);
    // Ready does not mean idle: a finished fade out keeps its mode and end colour until reset().
    EXPECT_TRUE(Fader.isReady());
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_FADE_OUT);
    EXPECT_EQ(Fader.GetCurrentColor().color, Fader.m_color2.color);

    Fader.reset();
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_IDLE);
    EXPECT_EQ(Fader.m_duration, 0);
}

TEST_F(FadeInOutTest, FadeInStopsOnceItsTimeRunsOut)
{
    Fader.fadeIn(1500);
    frame(1000);
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_FADE_IN);
    frame(500);
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_FADE_IN) << "exactly run out is not over yet";
    // Only a time left below zero ends a fade in: 1500 - 1000 - 500 is 0, and this millisecond
    // makes it -1.
    frame(1);
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_IDLE);
    EXPECT_TRUE(Fader.isReady());
}

TEST_F(FadeInOutTest, FadeOfNoLengthShowsItsStartColour)
{
    // With a duration of 0 the share of time left would be 0 / 0, so the start colour is expected
    // instead of a blend.
    Fader.fadeOut(0);
    frame(0);
    EXPECT_EQ(Fader.m_timeLeft, 0);
    EXPECT_EQ(Fader.GetCurrentColor().color, Fader.m_color1.color);

    Fader.fadeIn(0);
    frame(16);
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_IDLE);
}

TEST_F(FadeInOutTest, OneColourGivesItsOpaqueAndClearForms)
{
    Fader.setColor(SColor(0x80, 255, 0, 0));
    EXPECT_EQ(Fader.m_color1.color, SColor(0xFF, 255, 0, 0).color);
    EXPECT_EQ(Fader.m_color2.color, SColor(0x00, 255, 0, 0).color);
}

TEST_F(FadeInOutTest, AFadeLongerThanItCanCountRunsAsLongAsItCan)
{
    // Read as signed, this length would be -1 and the fade over at once; it is capped at
    // 2147483647 instead.
    Fader.fadeOut(0xFFFFFFFFu);
    EXPECT_EQ(Fader.m_duration, std::numeric_limits<vuz::s32>::max());
    frame(60);
    EXPECT_FALSE(Fader.isReady()) << "not over before it began";
    EXPECT_EQ(Fader.GetCurrentColor().color, Fader.m_color1.color);

    Fader.fadeIn(0x80000000u);
    frame(60);
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_FADE_IN);
}

TEST_F(FadeInOutTest, AFadeOutKeepsItsEndColourHoweverLongItCovers)
{
    Fader.fadeOut(500);
    // The first frame would pass the smallest value by 50. Wrapped round to a large positive
    // number, it would make the finished fade start again, so the count must stop at the limit.
    Fader.m_timeLeft = std::numeric_limits<vuz::s32>::min() + 10;
    frame(60);
    frame(60);
    EXPECT_EQ(Fader.m_timeLeft, std::numeric_limits<vuz::s32>::min());
    EXPECT_TRUE(Fader.isReady());
    EXPECT_EQ(Fader.GetCurrentColor().color, Fader.m_color2.color);
}

TEST_F(FadeRecording, HalfwayToBlackCoversTheWholeScreenAtAlpha127)
{
    Fader.setColor(SColor(0x00000000), SColor(0xFF000000));
    Fader.fadeOut(500);
    frame(250);
    std::vector<test::DriverCall> lists = Driver->callsOf("list");
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].vertices.size(), 4u);
    for (const vuz::video::S3DVertex& v : lists[0].vertices) {
        EXPECT_EQ(v.Color.color, SColor(127, 0, 0, 0).color);
        EXPECT_EQ(std::abs(v.Pos.X), 640.0f) << "the design screen, centred";
        EXPECT_EQ(std::abs(v.Pos.Y), 360.0f);
    }
    const test::DriverCall material = Driver->callsOf("material")[0];
    EXPECT_FALSE(material.material.getFlag(vuz::video::EMF_ZBUFFER));

    // The first of these frames brings the time left to exactly 0 and the second to -60; both must
    // draw.
    Driver->Calls.clear();
    frame(250);
    frame(60);
    lists = Driver->callsOf("list");
    ASSERT_EQ(lists.size(), 2u) << "the end colour stays on every frame";
    EXPECT_EQ(lists[1].vertices[0].Color.color, 0xFF000000u);
    EXPECT_TRUE(Fader.isReady());
}

TEST_F(FadeRecording, NothingIsDrawnWhileIdleOrOnceAFadeInHasRunOut)
{
    frame(16);
    EXPECT_TRUE(Driver->Calls.empty()) << Driver->sequence();

    Fader.fadeIn(100);
    frame(50);
    ASSERT_EQ(Driver->callsOf("list").size(), 1u);
    EXPECT_EQ(Driver->callsOf("list")[0].vertices[0].Color.color, SColor(127, 0, 0, 0).color);
    frame(50);
    // The calls are not cleared in between, so this is one list for each of the two frames.
    EXPECT_EQ(Driver->callsOf("list").size(), 2u) << "exactly run out still draws";
    Driver->Calls.clear();
    // Takes the time left to -1, and the frame that ends the fade already draws nothing.
    frame(1);
    frame(16);
    EXPECT_TRUE(Driver->callsOf("list").empty());
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_IDLE);
}

TEST_F(FadeDrawing, TheScreenDarkensWithTheFadeAndStaysDark)
{
    Fader.setColor(SColor(0x00000000), SColor(0xFF000000));
    Fader.fadeOut(500);
    clearToWhite();
    frame(250);
    const test::Pixel half = test::readPixel(160, 240);
    // Black at alpha 127 leaves 255 - 127 = 128 of white, with one step allowed for rounding.
    EXPECT_NEAR(half.r, 128, 1) << "white under black at alpha 127";
    EXPECT_NEAR(half.g, 128, 1);
    EXPECT_NEAR(half.b, 128, 1);

    // The screen is made white again before each frame, so darkness at the corners has to come
    // from the fader drawing anew, also after its time is up.
    for (int i = 0; i < 3; ++i) {
        clearToWhite();
        frame(250);
        for (int x : {0, 319})
            for (int y : {0, 479})
                EXPECT_EQ(test::readPixel(x, y).r, 0) << x << ", " << y;
    }

    Fader.reset();
    clearToWhite();
    frame(16);
    EXPECT_EQ(test::readPixel(160, 240).r, 255) << "a reset fader leaves the screen alone";
}
