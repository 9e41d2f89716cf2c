/*
 * Checks that the fake keeps two positions apart: the mouse, which the test sets, and the stored
 * cursor, which setPosition writes and any read overwrites with the mouse. Conversions divide or
 * multiply by the window size, or by the reference rectangle while one is set. Each test creates
 * its cursor with new and gives up its reference with drop.
 */
#include "FakeCursorControl.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;
using test::FakeCursorControl;

// Camera animators read the pointer and recentre it every step; the fake
// must answer them as the device's control would.
TEST(FakeCursorControl, ReadsTheMouseTheTestSetsInPixelsOrFractions)
{
    FakeCursorControl* cursor = new FakeCursorControl(core::dimension2d<s32>(200, 100));
    EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(0.0f, 0.0f));
    cursor->setMouse(50, 25);
    EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(50, 25));
    EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(0.25f, 0.25f));
    // The fraction is kept beside the pixels, so it does not pass through whole pixels; those are
    // 0.3 * 200 and 0.7 * 100.
    cursor->setMouseRelative(0.3f, 0.7f);
    EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(0.3f, 0.7f)) << "exactly as set";
    EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(60, 70));

    core::rect<s32> reference(0, 0, 400, 400);
    cursor->setReferenceRect(&reference);
    // Changing the rectangle converts nothing already set, so the mouse is set again after it: 100
    // / 400 and 200 / 400.
    cursor->setMouse(100, 200);
    EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(0.25f, 0.5f));
    cursor->setReferenceRect(nullptr);
    cursor->setMouse(100, 50);
    EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(0.5f, 0.5f));
    cursor->drop();
}

TEST(FakeCursorControl, LogsSetPositionWithoutMovingTheMouse)
{
    FakeCursorControl* cursor = new FakeCursorControl(core::dimension2d<s32>(200, 100));
    cursor->setMouse(10, 20);
    cursor->setPosition(0.5f, 0.5f);
    EXPECT_EQ(cursor->storedPosition(), core::position2d<s32>(100, 50)) << "converted to window pixels";
    cursor->setPosition(core::position2d<f32>(0.25f, 1.0f));
    // Integer arguments pick the pixel overload, which is logged as not relative.
    cursor->setPosition(7, 8);
    cursor->setPosition(core::position2d<s32>(-1, 3));

    ASSERT_EQ(cursor->SetPositionCalls.size(), 4u);
    const FakeCursorControl::SetPositionCall& first = cursor->SetPositionCalls[0];
    EXPECT_TRUE(first.relative);
    EXPECT_EQ(first.x, 0.5f);
    EXPECT_EQ(first.y, 0.5f);
    EXPECT_EQ(cursor->SetPositionCalls[1].x, 0.25f);
    EXPECT_FALSE(cursor->SetPositionCalls[2].relative);
    EXPECT_EQ(cursor->SetPositionCalls[2].y, 8.0f);
    EXPECT_EQ(cursor->SetPositionCalls[3].x, -1.0f);
    // Must come before getPosition, which replaces the stored value; -1 shows that nothing is
    // clamped to the window.
    EXPECT_EQ(cursor->storedPosition(), core::position2d<s32>(-1, 3));
    // The next read takes the mouse again.
    EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(10, 20));
    EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(0.05f, 0.2f));
    cursor->drop();
}

TEST(FakeCursorControl, IsReferenceCountedAndKeepsVisibility)
{
    // Starts true so that the constructor's reset to false can be seen.
    bool destroyed = true;
    FakeCursorControl* cursor = new FakeCursorControl(core::dimension2d<s32>(320, 480), &destroyed);
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(cursor->isVisible());
    cursor->setVisible(false);
    EXPECT_FALSE(cursor->isVisible());
    EXPECT_TRUE(cursor->SetPositionCalls.empty()) << "hiding moves nothing";

    gui::ICursorControl* holder = cursor;
    holder->grab();
    // Two references are held here, so this drop leaves one and the destructor waits for the
    // holder's.
    cursor->drop();
    EXPECT_FALSE(destroyed) << "a holder's reference keeps it";
    holder->drop();
    EXPECT_TRUE(destroyed);
}

} // namespace
