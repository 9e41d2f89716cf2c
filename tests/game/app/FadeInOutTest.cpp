#include "app/CApplication.h"
#include "app/FadeInOut.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"

#include "game/GameFileSystemFixture.h"

#include <gtest/gtest.h>

using vuz::video::SColor;

namespace {

// The fader advances by the application timer's last frame interval.
class FadeInOutTest : public test::GameFileSystemFixture
{
protected:
    void SetUp() override
    {
        GameFileSystemFixture::SetUp();
        Root::GetSingleton()->m_application = new CApplication();
    }

    void TearDown() override
    {
        SAFE_DELETE(Root::GetSingleton()->m_application);
        GameFileSystemFixture::TearDown();
    }

    void frame(unsigned ms)
    {
        Root::GetSingleton()->m_application->GetTimer()->SetIntervalTime(ms);
        Fader.draw();
    }

    FadeInOut Fader;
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
        Fader.m_timeLeft = row.timeLeft;
        EXPECT_EQ(Fader.GetCurrentColor().getAlpha(), row.alpha) << row.timeLeft;
    }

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
    frame(1);
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_IDLE);
    EXPECT_TRUE(Fader.isReady());
}

TEST_F(FadeInOutTest, FadeOfNoLengthShowsItsStartColour)
{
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
