/*
 * Checks that a ClipBox narrows the clip to its overlap with the current one while it lives, and
 * that leaving the scope restores what was there before. Boxes must therefore end in the reverse
 * order of their creation, which nested scopes ensure.
 */
#include "client/graphics/ClipBox.h"

#include "online/client/graphics/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace {

struct Edges
{
    int left, top, right, bottom;
    bool operator==(const Edges& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

Edges clipOf(const lumora::CLumoraGraphics& g)
{
    return {g.GetClipLeft(), g.GetClipTop(), g.GetClipRight(), g.GetClipBottom()};
}

TEST(ClipBox, BoxesNestInsideTheClipAndGiveItBack)
{
    test::RecordingGraphics g;
    g.SetClip(0, 50, 480, 200);
    {
        lumora::ClipBox row(&g, 100, 20, 100, 60);
        // The row spans y 20 to 80, but the outer clip starts at 50, so 50 to 80 is left.
        EXPECT_TRUE(clipOf(g) == (Edges{100, 50, 200, 80}));
        {
            lumora::ClipBox text(&g, 150, 60, 300, 10);
            EXPECT_TRUE(clipOf(g) == (Edges{150, 60, 200, 70}));
        }
        EXPECT_TRUE(clipOf(g) == (Edges{100, 50, 200, 80}));
        // A box outside the clip leaves nothing to draw in.
        lumora::ClipBox outside(&g, 300, 0, 10, 10);
        EXPECT_EQ(g.GetClipRight() - g.GetClipLeft(), 0);
        EXPECT_EQ(g.GetClipBottom() - g.GetClipTop(), 0);
    }
    EXPECT_TRUE(clipOf(g) == (Edges{0, 50, 480, 250}));
}

} // namespace
