/*
 * Checks the clipping and colour state that the graphics class handles before a backend draws.
 * RecordingGraphics stores the regions and lines that come out, so the numbers can be compared
 * without a GL context or real pictures. Until a clip or a target image is set, the clip is the
 * 480 x 320 screen. Right and bottom clip edges are exclusive, yet a clipped line ends on the last
 * pixel inside, hence 479 and 319 in the line cases.
 */
#include "client/graphics/CLumoraImage.h"
#include "client/graphics/CLumoraMutableImage.h"

#include "RecordingGraphics.h"

#include <gtest/gtest.h>

namespace {

// A source corner, a size and a destination corner. The size is always in source axes, so for a
// turned region w is its extent down the screen.
struct Region
{
    int sx, sy, w, h, dx, dy;
};

std::ostream& operator<<(std::ostream& out, const Region& r)
{
    return out << "source (" << r.sx << ", " << r.sy << ") " << r.w << " x " << r.h << " at (" << r.dx << ", " << r.dy
               << ")";
}

} // namespace

// A region cut by the clip keeps its visible part where it was: the source
// moves on the side the transform shows at the cut edge.
TEST(GraphicsClip, RegionsAreCutToTheClipWithTheirSourceFollowing)
{
    // Take 5 columns lost at the left edge. Unmirrored, source columns 0 to 4 are lost and sx
    // moves to 5; mirrored, columns 9 to 5 stood there, so sx stays 0 and only w shrinks. At the
    // right edge the two swap roles.
    const struct
    {
        const char* what;
        int transform;
        Region in;
        Region out;
    } cases[] = {
        {"left", 0, {0, 0, 10, 10, -5, 0}, {5, 0, 5, 10, 0, 0}},
        {"left, mirrored", 2, {0, 0, 10, 10, -5, 0}, {0, 0, 5, 10, 0, 0}},
        {"right", 0, {0, 0, 10, 10, 475, 0}, {0, 0, 5, 10, 475, 0}},
        {"right, mirrored", 2, {0, 0, 10, 10, 475, 0}, {5, 0, 5, 10, 475, 0}},
        {"top", 0, {0, 0, 10, 10, 0, -3}, {0, 3, 10, 7, 0, 0}},
        {"top, flipped", 1, {0, 0, 10, 10, 0, -3}, {0, 0, 10, 7, 0, 0}},
        {"bottom", 0, {0, 0, 10, 10, 0, 315}, {0, 0, 10, 5, 0, 315}},
        {"bottom, flipped", 1, {0, 0, 10, 10, 0, 315}, {0, 5, 10, 5, 0, 315}},
        // Turned: h runs across the screen and w down it.
        {"turned, left", 5, {0, 0, 10, 6, -2, 0}, {0, 0, 10, 4, 0, 0}},
        {"turned and flipped, left", 4, {0, 0, 10, 6, -2, 0}, {0, 2, 10, 4, 0, 0}},
        {"turned, right", 5, {0, 0, 10, 6, 478, 0}, {0, 4, 10, 2, 478, 0}},
        {"turned and flipped, right", 4, {0, 0, 10, 6, 478, 0}, {0, 0, 10, 2, 478, 0}},
        {"turned, top", 5, {0, 0, 10, 6, 0, -3}, {3, 0, 7, 6, 0, 0}},
        {"turned and mirrored, top", 6, {0, 0, 10, 6, 0, -3}, {0, 0, 7, 6, 0, 0}},
        {"turned, bottom", 5, {0, 0, 10, 6, 0, 315}, {0, 0, 5, 6, 0, 315}},
        {"turned and mirrored, bottom", 6, {0, 0, 10, 6, 0, 315}, {5, 0, 5, 6, 0, 315}},
        {"all sides", 0, {0, 0, 500, 340, -10, -10}, {10, 10, 480, 320, 0, 0}},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so that one stored region means this call drew exactly
        // once.
        test::RecordingGraphics graphics;
        graphics.DrawRegion(nullptr, c.in.sx, c.in.sy, c.in.w, c.in.h, c.transform, c.in.dx, c.in.dy, 0);
        ASSERT_EQ(graphics.regions.size(), 1u) << c.what;
        const test::DrawnRegion& d = graphics.regions[0];
        const Region drawn{d.sx, d.sy, d.w, d.h, d.dx, d.dy};
        EXPECT_TRUE(drawn.sx == c.out.sx && drawn.sy == c.out.sy && drawn.w == c.out.w && drawn.h == c.out.h
                    && drawn.dx == c.out.dx && drawn.dy == c.out.dy)
            << c.what << ": " << drawn << ", wanted " << c.out;
        EXPECT_EQ(d.transform, c.transform);
    }
}

TEST(GraphicsClip, RegionsLeftWithNothingAreNotDrawn)
{
    test::RecordingGraphics graphics;
    // The first four only touch an edge: at x 480 the first column is already outside, and at x
    // -10 a width of 10 ends right at 0. The last two have a zero and a negative size.
    const Region cases[] = {{0, 0, 10, 10, 480, 0},  {0, 0, 10, 10, -10, 0}, {0, 0, 10, 10, 0, 320},
                            {0, 0, 10, 10, 0, -10},  {0, 0, 0, 10, 5, 5},    {0, 0, 10, -1, 5, 5}};
    for (const Region& r : cases)
        graphics.DrawRegion(nullptr, r.sx, r.sy, r.w, r.h, 0, r.dx, r.dy, 0);
    EXPECT_TRUE(graphics.regions.empty());

    // Inside a smaller clip.
    graphics.SetClip(100, 100, 50, 50);
    // The region spans 90 to 110 and the clip starts at 100, so 10 columns go and the source
    // starts 10 further in.
    graphics.DrawRegion(nullptr, 0, 0, 20, 20, 0, 90, 90, 0);
    ASSERT_EQ(graphics.regions.size(), 1u);
    EXPECT_EQ(graphics.regions[0].sx, 10);
    EXPECT_EQ(graphics.regions[0].w, 10);
    EXPECT_EQ(graphics.regions[0].dx, 100);
}

TEST(GraphicsClip, DrawImageAnchorsTheImage)
{
    lumora::CLumoraImage image;
    // The odd width shows the rounding: centring moves the image left by 21 / 2 = 10, to 90, while
    // aligning its right edge moves it by 21, to 79.
    image.SetSize(21, 10, 21);
    const struct
    {
        // The cases show single bits at work: 0x01 centres across, 0x02 centres down, 0x08 aligns
        // the right edge and 0x20 the bottom edge. With 0x09 both horizontal bits are set and
        // centring wins.
        int anchor, dx, dy;
    } cases[] = {{0x00, 100, 100}, {0x03, 90, 95}, {0x28, 79, 90}, {0x21, 90, 90}, {0x0A, 79, 95}, {0x09, 90, 100}};
    for (const auto& c : cases) {
        test::RecordingGraphics graphics;
        graphics.DrawImage(&image, 100, 100, c.anchor);
        ASSERT_EQ(graphics.regions.size(), 1u);
        EXPECT_EQ(graphics.regions[0].dx, c.dx) << std::hex << c.anchor;
        EXPECT_EQ(graphics.regions[0].dy, c.dy) << std::hex << c.anchor;
        EXPECT_EQ(graphics.regions[0].w, 21);
        EXPECT_EQ(graphics.regions[0].h, 10);
    }
}

TEST(GraphicsClip, LinesAreClippedToTheClip)
{
    // Corner to corner falls 340 over 500 columns. It meets y = 0 at x = -10 + 10 * 500 / 340 =
    // 4.7, cut to 4, and y = 320 at x = 475.3, cut to 475, with the end held on row 319.
    const struct
    {
        const char* what;
        int x1, y1, x2, y2;
        bool drawn;
        int cx1, cy1, cx2, cy2;
    } cases[] = {
        {"from the left", -10, 5, 10, 5, true, 0, 5, 10, 5},
        {"inside", 3, 4, 30, 40, true, 3, 4, 30, 40},
        {"both ends above", 0, -5, 50, -1, false, 0, 0, 0, 0},
        {"both ends right", 500, 10, 600, 20, false, 0, 0, 0, 0},
        {"across the bottom", 5, 300, 5, 400, true, 5, 300, 5, 319},
        {"top to bottom", 10, -50, 10, 400, true, 10, 0, 10, 319},
        {"across the right", 470, 7, 490, 7, true, 470, 7, 479, 7},
        {"corner to corner", -10, -10, 490, 330, true, 4, 0, 475, 319},
    };
    for (const auto& c : cases) {
        test::RecordingGraphics graphics;
        graphics.DrawLine(c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(graphics.lines.size(), c.drawn ? 1u : 0u) << c.what;
        // A line that is wholly outside leaves no record, so there is no entry 0 to look at.
        if (!c.drawn)
            continue;
        const test::DrawnLine& l = graphics.lines[0];
        EXPECT_TRUE(l.x1 == c.cx1 && l.y1 == c.cy1 && l.x2 == c.cx2 && l.y2 == c.cy2)
            << c.what << ": (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")";
    }

    // Relative to a clip away from the corner.
    test::RecordingGraphics graphics;
    graphics.SetClip(100, 100, 100, 100);
    graphics.DrawLine(50, 150, 250, 150);
    ASSERT_EQ(graphics.lines.size(), 1u);
    EXPECT_EQ(graphics.lines[0].x1, 100);
    EXPECT_EQ(graphics.lines[0].x2, 199);
}

TEST(GraphicsClip, ColourAndOpacityChangeTheirOwnBits)
{
    test::RecordingGraphics graphics;
    EXPECT_EQ(graphics.GetColor(), 0xFF000000u);
    // SetColor replaces the low 24 bits and keeps the opacity of 0x80 set here; SetOpacity then
    // replaces the top byte and keeps the green.
    graphics.SetARGBColor(0x80000000u);
    graphics.SetColor(0x00FF00);
    EXPECT_EQ(graphics.GetColor(), 0x8000FF00u);
    graphics.SetOpacity(0x40);
    EXPECT_EQ(graphics.GetColor(), 0x4000FF00u);
}

TEST(GraphicsClip, SavedClipComesBack)
{
    test::RecordingGraphics graphics;
    graphics.SetClip(10, 20, 30, 40);
    graphics.SaveClip();
    graphics.SetClip(0, 0, 5, 5);
    graphics.LoadClip();
    EXPECT_EQ(graphics.GetClipLeft(), 10);
    EXPECT_EQ(graphics.GetClipTop(), 20);
    EXPECT_EQ(graphics.GetClipRight(), 40);
    EXPECT_EQ(graphics.GetClipBottom(), 60);
    EXPECT_EQ(graphics.GetClipX(), 10);
    EXPECT_EQ(graphics.GetClipHeight(), 40);
}

TEST(GraphicsClip, ClipStaysInsideATargetImage)
{
    lumora::CLumoraMutableImage target(100, 50, 16);
    EXPECT_EQ(target.GetPitch(), 200);
    ASSERT_NE(target.GetPixelData(), nullptr);
    test::RecordingGraphics graphics;
    graphics.SetImage(&target);
    // Choosing a target already resets the clip to the image's size, before any SetClip.
    EXPECT_EQ(graphics.GetClipRight(), 100);
    EXPECT_EQ(graphics.GetClipBottom(), 50);
    graphics.SetClip(-10, -10, 500, 500);
    EXPECT_EQ(graphics.GetClipLeft(), 0);
    EXPECT_EQ(graphics.GetClipTop(), 0);
    EXPECT_EQ(graphics.GetClipRight(), 100);
    EXPECT_EQ(graphics.GetClipBottom(), 50);
    // The region hangs over the image by 10 on the right and at the bottom, and both sides are cut
    // to 10.
    graphics.DrawRegion(nullptr, 0, 0, 20, 20, 0, 90, 40, 0);
    ASSERT_EQ(graphics.regions.size(), 1u);
    EXPECT_EQ(graphics.regions[0].w, 10);
    EXPECT_EQ(graphics.regions[0].h, 10);
}
