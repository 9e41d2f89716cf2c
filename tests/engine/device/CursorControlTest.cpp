/*
 * Checks the device's cursor control against SDL's own pointer: how a reference rectangle is
 * stored, how positions are read, and what the setters leave alone. The rectangle cases build a
 * bare control, while the others take the one inside a null-driver device. Those share one
 * starting point, the pointer warped to 100, 240 in a 320 by 480 window, and their expected values
 * follow from it.
 */
#include "DeviceTestSupport.h"

#include "device/CVuzDeviceWin32.h"
#include "video/IVideoDriver.h"

namespace {

using namespace vuz;
using Win32Cursor = CVuzDeviceWin32::CCursorControl;

struct RectCase
{
    core::rect<s32> given;
    core::rect<s32> stored;
};

class CursorReferenceRect : public ::testing::TestWithParam<RectCase>
{
};

// An extent that is zero or odd is widened by moving the lower right corner, once: 0 becomes 1 and
// is not then made even. For {5, 5, 14, 5} the width 9 gives 10 and the height 0 gives 1, so the
// corner lands on 15, 6. The caller's rectangle must stay as it was.
TEST_P(CursorReferenceRect, ZeroOrOddExtentsGrowByOne)
{
    Win32Cursor* cursor = new Win32Cursor(core::dimension2d<s32>(320, 480), CVuzDeviceWin32::WINDOW_HANDLE);
    core::rect<s32> given = GetParam().given;
    cursor->setReferenceRect(&given);
    EXPECT_TRUE(cursor->isUsingReferenceRect());
    EXPECT_EQ(cursor->getReferenceRect(), GetParam().stored);
    EXPECT_EQ(given, GetParam().given);
    cursor->setReferenceRect(nullptr);
    EXPECT_FALSE(cursor->isUsingReferenceRect());
    cursor->drop();
}

INSTANTIATE_TEST_SUITE_P(, CursorReferenceRect,
                         ::testing::Values(RectCase{{0, 0, 10, 7}, {0, 0, 10, 8}},
                                           RectCase{{0, 0, 0, 0}, {0, 0, 1, 1}},
                                           RectCase{{5, 5, 14, 5}, {5, 5, 15, 6}},
                                           RectCase{{2, 3, 12, 13}, {2, 3, 12, 13}},
                                           RectCase{{-4, -3, 4, 4}, {-4, -3, 4, 5}}));

class CursorOnDevice : public test::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        ASSERT_NE(create(video::EDT_NULL), nullptr);
        CursorControl = static_cast<CVuzDeviceWin32*>(Device)->getWin32CursorControl();
        ASSERT_NE(CursorControl, nullptr);
        // Moves SDL's pointer (and queues a motion event).
        SDL_WarpMouse(100, 240);
        Device->run();
    }

    Win32Cursor* CursorControl = nullptr;
};

// Touches would be turned to 240, 220 under this orientation; the cursor must keep 100, 240.
TEST_F(CursorOnDevice, ReadsTheWindowPointerUnrotated)
{
    Device->getVideoDriver()->setOrthoOrientation(video::EOO_90);
    EXPECT_EQ(CursorControl->getPosition(), core::position2d<s32>(100, 240));
    const core::position2d<f32> relative = CursorControl->getRelativePosition();
    EXPECT_FLOAT_EQ(relative.X, 100.0f / 320.0f);
    EXPECT_FLOAT_EQ(relative.Y, 0.5f);
}

// The 50 by 80 rectangle gives 100 / 50 = 2 and 240 / 80 = 3; taking the corner off first would
// give 1 and 2.25.
TEST_F(CursorOnDevice, RelativePositionUsesTheReferenceRectsSize)
{
    // Only the size counts, not the corner.
    core::rect<s32> reference(50, 60, 100, 140);
    CursorControl->setReferenceRect(&reference);
    const core::position2d<f32> relative = CursorControl->getRelativePosition();
    EXPECT_FLOAT_EQ(relative.X, 2.0f);
    EXPECT_FLOAT_EQ(relative.Y, 3.0f);
}

TEST_F(CursorOnDevice, VisibilityIsOnlyAFlag)
{
    EXPECT_TRUE(CursorControl->isVisible());
    CursorControl->setVisible(false);
    EXPECT_FALSE(CursorControl->isVisible());
    EXPECT_EQ(CursorControl->getPosition(), core::position2d<s32>(100, 240));
    CursorControl->setVisible(true);
    EXPECT_TRUE(CursorControl->isVisible());
}

// Setting a position stores it without moving SDL's pointer.
TEST_F(CursorOnDevice, SettingAPositionLeavesThePointer)
{
    CursorControl->setPosition(5, 6);
    CursorControl->setPosition(0.5f, 0.5f);
    CursorControl->setPosition(core::position2d<s32>(7, 8));
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 240);
    EXPECT_EQ(CursorControl->getPosition(), core::position2d<s32>(100, 240));
}

} // namespace
