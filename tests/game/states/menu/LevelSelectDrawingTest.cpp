// The level-selection carousel drawn on the real GL ES driver with the
// generated card pictures, read back from the game's turned screen.

#include "states/menu/Card.h"
#include "states/menu/MSLevelSelectMenu.h"
#include "states/menu/MSMainMenu.h"

#include "game/common/draw2d/WindowPicture.h"
#include "game/states/MenuScreenDrawingTest.h"

#include "common/runtime/UniqueTimer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LevelSelectDrawing : public test::MenuScreenDrawingTest
{
protected:
    void SetUp() override
    {
        MenuScreenDrawingTest::SetUp();
        if (HasFatalFailure())
            return;
        Timer.reset(new UniqueTimer());
        Root::GetSingleton()->m_timer = Timer.get();
        // Without saved progress only the first card is open.
        g_bUnlockAllLevel = false;
    }

    void TearDown() override
    {
        g_bUnlockAllLevel = false;
        Root::GetSingleton()->m_timer = nullptr;
        Timer.reset();
        MenuScreenDrawingTest::TearDown();
    }

    // A frame of the page, as the game runs it: update, then drawing.
    void frame(MSLevelSelectMenu& page, unsigned ms)
    {
        Timer->SetIntervalTime(ms);
        page.Update();
        clearScreen();
        page.Draw(nullptr);
    }

    static bool dark(test::Pixel p) { return p.r + p.g + p.b < 30; }
    // The junkyard's evening sky.
    static bool sky(test::Pixel p) { return p.r > 150 && p.g > 60 && p.g < 200 && p.b < 130 && p.r > p.b + 60; }
    // The padlock's gold.
    static bool gold(test::Pixel p) { return p.r > 130 && p.g > 80 && p.b < 80 && p.r > p.b + 80; }

    // The first design y from the top band down where the screen is not
    // dark at design x; -1 for none.
    static float topEdge(float x)
    {
        for (float y = 170; y < 360; y += 2.25f)
            if (!dark(test::designPixel(x, y)))
                return y;
        return -1;
    }

    std::unique_ptr<UniqueTimer> Timer;
};

TEST_F(LevelSelectDrawing, TheMiddleCardStandsUprightBetweenTiltedLockedNeighbours)
{
    MSLevelSelectMenu page;
    page.Enter(false);
    frame(page, 20);
    test::keepWindowPicture("carousel_first.png");

    // The first card faces the screen: its top edge is level from one side
    // to the other, and it shows its picture.
    const float left = topEdge(500);
    const float right = topEdge(780);
    ASSERT_GT(left, 0);
    EXPECT_NEAR(left, right, 2.5f);
    EXPECT_LT(left, 300.0f);
    EXPECT_GT(pixelsIn(520, left + 10, 760, left + 60, sky), 500);
    // Nothing on its left: the row starts with it.
    EXPECT_EQ(pixelsIn(110, 200, 380, 500, [](test::Pixel p) { return !dark(p); }), 0);

    // The next card, behind it on the right, turns away: its top edge climbs
    // towards the screen's edge.
    const float nearMiddle = topEdge(900);
    const float nearEdge = topEdge(990);
    ASSERT_GT(nearMiddle, 0);
    ASSERT_GT(nearEdge, 0);
    EXPECT_GT(nearMiddle - nearEdge, 10.0f);
    EXPECT_EQ(pixelsIn(880, 200, 1180, 500, sky), 0) << "locked cards show no picture";

    // Brought to the middle, the second card shows the padlock, upright,
    // and the first card waits tilted on the left.
    page.OnDragLeftward(1);
    for (int i = 0; i < 20 && !page.AreAllCardsReady(); ++i)
        frame(page, 50);
    ASSERT_TRUE(page.AreAllCardsReady());
    // The scene takes the cards' places at the start of a page update.
    frame(page, 50);
    ASSERT_EQ(page.GetCardInSlot(Card::MIDDLE_SLOT), 1);
    test::keepWindowPicture("carousel_second.png");
    EXPECT_NEAR(topEdge(500), topEdge(780), 2.5f);
    EXPECT_GT(pixelsIn(560, 330, 720, 450, gold), 200);
    const float farLeft = topEdge(290);
    const float besideMiddle = topEdge(370);
    ASSERT_GT(farLeft, 0);
    ASSERT_GT(besideMiddle, 0);
    EXPECT_GT(besideMiddle - farLeft, 10.0f);
    // The first card's picture, darkened by its veil but still warm.
    EXPECT_GT(pixelsIn(170, 200, 290, 400, [](test::Pixel p) { return p.r > 60 && p.r > p.b + 30; }), 100);
    page.Exit();
}

} // namespace
