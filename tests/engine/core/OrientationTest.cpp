/*
 * Checks that turning a screen point by an orientation of 0 to 3, and turning it back, gives fixed
 * results and that the two undo each other. Both functions overwrite the coordinates passed in and
 * return whether the orientation was known, so the tests reload x and y before a new measurement.
 * The table pins exact values; the round trips cover the corners and a point off the screen.
 */
#include "core/orientation.h"

#include <gtest/gtest.h>

namespace {

using vuz::s32;
using vuz::u32;
using vuz::core::orientPoint;
using vuz::core::orientPointBack;

// An upright screen that is not square, so a swapped width and height shows.
const s32 WIDTH = 320;
const s32 HEIGHT = 480;

struct TurnCase
{
    u32 orientation;
    s32 turnedX, turnedY;   // (10, 20) after orientPoint
    s32 returnedX, returnedY; // (10, 20) after orientPointBack
};

// Orientation 1 maps (x, y) to (HEIGHT - y, x), so (10, 20) gives (480 - 20, 10) = (460, 10); its
// inverse gives (y, HEIGHT - x) = (20, 470).
const TurnCase TURNS[] = {
    {0, 10, 20, 10, 20},
    {1, 460, 10, 20, 470},
    {2, 310, 460, 310, 460},
    {3, 20, 310, 300, 10},
};

TEST(Orientation, TurnsAPointEitherWayForEachQuarterTurn)
{
    for (const TurnCase& c : TURNS) {
        SCOPED_TRACE(::testing::Message() << "orientation " << c.orientation);
        s32 x = 10;
        s32 y = 20;
        EXPECT_TRUE(orientPoint(c.orientation, WIDTH, HEIGHT, x, y));
        EXPECT_EQ(x, c.turnedX);
        EXPECT_EQ(y, c.turnedY);

        x = 10;
        y = 20;
        EXPECT_TRUE(orientPointBack(c.orientation, WIDTH, HEIGHT, x, y));
        EXPECT_EQ(x, c.returnedX);
        EXPECT_EQ(y, c.returnedY);
    }
}

TEST(Orientation, TurningBackUndoesTheTurnEverywhereOnTheScreen)
{
    const s32 points[][2] = {{0, 0}, {WIDTH, 0}, {0, HEIGHT}, {WIDTH, HEIGHT}, {37, 401}, {-5, 600}};
    for (u32 orientation = 0; orientation < 4; ++orientation) {
        for (const auto& p : points) {
            SCOPED_TRACE(::testing::Message() << "orientation " << orientation << " (" << p[0] << ", " << p[1] << ")");
            s32 x = p[0];
            s32 y = p[1];
            orientPoint(orientation, WIDTH, HEIGHT, x, y);
            orientPointBack(orientation, WIDTH, HEIGHT, x, y);
            EXPECT_EQ(x, p[0]);
            EXPECT_EQ(y, p[1]);
            // Starts with the inverse this time, since both orders must restore the point.
            orientPointBack(orientation, WIDTH, HEIGHT, x, y);
            orientPoint(orientation, WIDTH, HEIGHT, x, y);
            EXPECT_EQ(x, p[0]);
            EXPECT_EQ(y, p[1]);
        }
    }
}

TEST(Orientation, AnUnknownOrientationLeavesThePointAndSaysSo)
{
    // 4 is the first value past the range; masking to two bits would wrongly turn these into 0 and
    // 3.
    for (u32 orientation : {4u, 0xFFFFFFFFu}) {
        s32 x = 10;
        s32 y = 20;
        EXPECT_FALSE(orientPoint(orientation, WIDTH, HEIGHT, x, y));
        EXPECT_FALSE(orientPointBack(orientation, WIDTH, HEIGHT, x, y));
        EXPECT_EQ(x, 10);
        EXPECT_EQ(y, 20);
    }
}

} // namespace
