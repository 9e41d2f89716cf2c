/*
 * Checks which points a touch rectangle takes: left <= x < left + width, the same for y, and the
 * point must also lie on the 480 by 320 screen.
 */
#include "client/input/_TouchRect.h"

#include <gtest/gtest.h>

namespace {

using lumora::_TouchRect;

TEST(TouchRectTest, ContainsItsLeftAndTopEdgesOnly)
{
    struct Case
    {
        short x, y, width, height;
        int px, py;
        bool inside;
    };
    // With x 10 and width 20 the last column inside is 29. A width of zero or less leaves no
    // column at all.
    const Case cases[] = {
        {10, 10, 20, 20, 10, 10, true},
        {10, 10, 20, 20, 29, 29, true},
        {10, 10, 20, 20, 30, 10, false},
        {10, 10, 20, 20, 10, 30, false},
        {10, 10, 20, 20, 9, 15, false},
        {10, 10, 0, 20, 10, 15, false},
        {10, 10, -5, 20, 8, 15, false},
        // Points off the screen select nothing, even in a rectangle reaching there.
        {470, 300, 40, 40, 479, 319, true},
        {470, 300, 40, 40, 480, 310, false},
        {470, 300, 40, 40, 475, 320, false},
        {-10, -10, 30, 30, 0, 0, true},
        {-10, -10, 30, 30, -1, 5, false},
        {-10, -10, 30, 30, 5, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "{" << c.x << ", " << c.y << ", " << c.width << ", " << c.height
                                        << "} at (" << c.px << ", " << c.py << ")");
        _TouchRect rect{};
        rect.Set(c.x, c.y, c.width, c.height);
        // Negative and zero sizes must be stored as given, not corrected.
        EXPECT_EQ(rect.x, c.x);
        EXPECT_EQ(rect.height, c.height);
        EXPECT_EQ(rect.Contain({c.px, c.py}), c.inside);
    }
}

} // namespace
