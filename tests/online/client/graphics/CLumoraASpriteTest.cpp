/*
 * Checks how sprite files are parsed, queried, painted and animated. Most tests build a file in
 * memory, parse it and paint into a RecordingGraphics, whose list of drawn regions shows which
 * module went where and how it was turned. Files come either from the shared UiSprite writer or,
 * where the layout itself is under test, from bytes put down by hand. The last test instead loads
 * named files through a client and needs a current GL context before any image is made.
 */
#include "client/app/CLumora.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraASprite.h"

#include "contentgen/ByteWriter.h"
#include "contentgen/UiSprite.h"

#include "engine/video/GLESContext.h"
#include "online/client/ClientFileSupport.h"
#include "online/client/graphics/RecordingGraphics.h"
#include "online/client/graphics/UiSpriteFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using contentgen::UiSprite;

// Callers pass temporary vectors and use the sprite after these are gone, so the sprite must not
// go on reading from the bytes once it is constructed.
std::unique_ptr<CLumoraASprite> parse(const std::vector<std::uint8_t>& bytes)
{
    return std::make_unique<CLumoraASprite>(reinterpret_cast<const char*>(bytes.data()), 0,
                                            static_cast<int>(bytes.size()));
}

// One frame of one frame module per case; modules 0..299 are 20 x 8 at
// (m, 2m) in the image, module 3 is 0 x 8 and module 4 is 20 x 0.
UiSprite oneModuleFrames(const std::vector<contentgen::UiFrameModule>& cases)
{
    UiSprite sprite;
    // A module's image position gives its number away: a region recorded with sx 257 and sy 514
    // can only be module 257. Going up to 299 also takes in numbers that do not fit in one byte.
    for (int m = 0; m < 300; ++m)
        sprite.Modules.push_back({m, 2 * m, m == 3 ? 0 : 20, m == 4 ? 0 : 8});
    for (const auto& fm : cases)
        sprite.Frames.push_back({{fm}, 0, 0, 20, 8});
    return sprite;
}

} // namespace

TEST(LumoraASprite, FrameModulesArePlacedMirroredAndTurnedByTheirFlags)
{
    struct Case
    {
        contentgen::UiFrameModule fm;
        int paintFlags;
        int module, dx, dy, transform;
    };
    // Each case is painted at (100, 50). Flag 0x02 flips the place about y: 50 - 5 - 8 = 37. Where
    // record and painter both mirror, the picture turns back to transform 0, but the place still
    // follows the painter's flag and stays at 70.
    const Case cases[] = {
        {{1, 10, 5, 0}, 0, 1, 110, 55, 0},
        // Mirrored painting flips the module's place about x: 100 - 10 - 20.
        {{1, 10, 5, 0}, 0x01, 1, 70, 55, 2},
        {{1, 10, 5, 0}, 0x02, 1, 110, 37, 1},
        // The record's own flags are combined with the painter's.
        {{1, 10, 5, 0x01}, 0x01, 1, 70, 55, 0},
        {{1, 0, 0, 0x04}, 0, 1, 100, 50, 5},
        {{1, 0, 0, 0x07}, 0, 1, 100, 50, 6},
        // Flag byte 0x41: module 256 + byte 0, mirrored.
        {{257, 0, 0, 0x01}, 0, 257, 100, 50, 2},
    };
    std::vector<contentgen::UiFrameModule> frames;
    for (const Case& c : cases)
        frames.push_back(c.fm);
    auto sprite = parse(test::uiSpriteFile(oneModuleFrames(frames)));
    ASSERT_EQ(sprite->GetFrameCount(), static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        test::RecordingGraphics g;
        sprite->PaintFrame(&g, static_cast<int>(i), 100, 50, cases[i].paintFlags);
        // An assertion, because regions[0] below would be read out of bounds if nothing had been
        // painted.
        ASSERT_EQ(g.regions.size(), 1u) << "case " << i;
        const test::DrawnRegion& r = g.regions[0];
        EXPECT_EQ(r.sx, cases[i].module) << "case " << i;
        EXPECT_EQ(r.sy, 2 * cases[i].module) << "case " << i;
        EXPECT_EQ(r.dx, cases[i].dx) << "case " << i;
        EXPECT_EQ(r.dy, cases[i].dy) << "case " << i;
        EXPECT_EQ(r.transform, cases[i].transform) << "case " << i;
    }
}

TEST(LumoraASprite, EmptyModulesAndMissingFramesPaintNothing)
{
    auto sprite = parse(test::uiSpriteFile(oneModuleFrames({{3, 0, 0, 0}, {4, 0, 0, 0}})));
    test::RecordingGraphics g;
    sprite->PaintFrame(&g, 0, 10, 10, 0);
    sprite->PaintFrame(&g, 1, 10, 10, 0);
    // Frames 0 and 1 exist, so 2 is the first one past the end. The module calls below try the
    // same edge with frame module 1 of a one-module frame and module 300 of 300.
    for (int frame : {-1, 2, 40000})
        sprite->PaintFrame(&g, frame, 10, 10, 0);
    sprite->PaintFModule(&g, 0, 1, 10, 10, 0);
    sprite->PaintFModule(&g, 0, -1, 10, 10, 0);
    for (int module : {-1, 300, 1 << 20})
        sprite->PaintModule(&g, module, 10, 10, 0);
    EXPECT_TRUE(g.regions.empty());
    EXPECT_EQ(sprite->GetFrameModuleWidth(7, 0), 0);
    EXPECT_EQ(sprite->GetModuleWidth(300), 0);
}

TEST(LumoraASprite, SizeQueriesReadTheLowBitsAsTheFontsDo)
{
    UiSprite source = oneModuleFrames({{257, 3, -4, 0}});
    // Modules 1 and 257 get different sizes so that the answer tells which was looked up: 257 &
    // 0xFF is 1, giving 300 instead of 30. A width of 300 also needs more than one byte.
    source.Modules[1] = {0, 0, 300, 200};
    source.Modules[257] = {0, 0, 30, 12};
    source.Frames[0].Width = 90;
    source.Frames[0].Height = 100;
    auto sprite = parse(test::uiSpriteFile(source));
    EXPECT_EQ(sprite->GetModuleWidth(1), 300);
    EXPECT_EQ(sprite->GetModuleHeight(1), 200);
    EXPECT_EQ(sprite->GetFrameWidth(0), 90);
    EXPECT_EQ(sprite->GetFrameHeight(0), 100);
    EXPECT_EQ(sprite->GetFrameModuleX(0, 0), 3);
    EXPECT_EQ(sprite->GetFrameModuleY(0, 0), -4);
    // Kept: the frame-module size queries name the module by its low 8 bits.
    EXPECT_EQ(sprite->GetFrameModuleWidth(0, 0), 300);
}

namespace {

// A hand-written file: two modules, one frame of both, rectangles and
// collision rectangles as the version and flags ask, one animation.
std::vector<std::uint8_t> layoutFile(int version, unsigned flags, bool leadingZero)
{
    contentgen::ByteWriter w;
    w.put16(static_cast<std::uint16_t>(version));
    w.put32(flags);
    w.put16(2);
    for (int m = 0; m < 2; ++m) {
        if (leadingZero)
            w.put8(0);
        // Image x, image y, width and height. Widths are 7 and 8, so a reader that is off by the
        // leading byte does not get module 1 right.
        for (int v : {m * 10 + 1, 0, 7 + m, 9})
            w.put16(static_cast<std::uint16_t>(v));
    }
    w.put16(2);
    for (int m = 0; m < 2; ++m) {
        w.put8(static_cast<std::uint8_t>(m));
        w.put16(static_cast<std::uint16_t>(m * 7));
        w.put16(0);
        w.put8(0);
    }
    w.put16(1);
    w.put8(2);
    w.put8(0);
    w.put16(0);
    if (!(flags & 0x1000))
        for (int v : {-3, -4, 14, 9}) {
            if (version == 0x03DF)
                w.put8(static_cast<std::uint8_t>(v));
            else
                w.put16(static_cast<std::uint16_t>(v));
        }
    if (flags & 0x2000)
        for (int v : {-1, -2, 5, 6})
            w.put8(static_cast<std::uint8_t>(v));
    w.put16(2); // animation frames: frame 0 for 2 ticks, then at (4, 0) for 1
    for (int x : {0, 4}) {
        w.put8(0);
        w.put8(x == 0 ? 2 : 1);
        w.put16(static_cast<std::uint16_t>(x));
        w.put16(0);
        w.put8(0);
    }
    w.put16(1);
    w.put8(2);
    w.put8(0);
    w.put16(0);
    return w.take();
}

} // namespace

TEST(LumoraASprite, ReadsEachLayoutOfRectanglesAndModules)
{
    struct Case
    {
        int version;
        unsigned flags;
        bool leadingZero;
        int frameWidth, collisionRight;
    };
    // The second and third cases have the same version and flags and differ only in the leading
    // zero, so the reader has to tell these two layouts apart by the data. A rectangle that is
    // absent reads as 0.
    const Case cases[] = {
        {0x03DF, 0x0430, false, 14, 0},
        {0x0300, 0x0430, false, 14, 0},
        {0x0300, 0x0430, true, 14, 0},
        {0x03DF, 0x1430, false, 0, 0},
        {0x03DF, 0x2430, false, 14, 5},
        {0x0300, 0x3430, true, 0, 5},
    };
    for (const Case& c : cases) {
        auto sprite = parse(layoutFile(c.version, c.flags, c.leadingZero));
        SCOPED_TRACE(testing::Message() << std::hex << c.version << " " << c.flags << " " << c.leadingZero);
        ASSERT_FALSE(sprite->IsEmpty());
        EXPECT_EQ(sprite->GetModuleWidth(1), 8);
        EXPECT_EQ(sprite->GetModuleHeight(1), 9);
        EXPECT_EQ(sprite->GetFModules(0), 2);
        EXPECT_EQ(sprite->GetFrameWidth(0), c.frameWidth);
        EXPECT_EQ(sprite->GetFrameCollisionRight(0), c.collisionRight);
        EXPECT_EQ(sprite->GetAFrames(0), 2);
        EXPECT_EQ(sprite->GetAFrameTime(0, 0), 2);
    }
}

TEST(LumoraASprite, AnimationsAdvanceByTheirTimesAndLoopOrStop)
{
    auto sprite = parse(layoutFile(0x03DF, 0x0430, false));
    test::RecordingGraphics g;
    sprite->SetCurrentAnimation(0, false);
    std::vector<int> frames;
    for (int tick = 0; tick < 5; ++tick)
        frames.push_back(sprite->PaintAndUpdateCurrentAnimation(&g, 100, 50, 0, 0, 0));
    // The value returned is the animation frame after the tick has been counted. Frame 0 lasts 2
    // ticks, so the second call already returns 1, and without looping it stays there.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 1, 1}));
    EXPECT_TRUE(sprite->IsAnimationDone());
    // The frame is painted at x - ox, where ox has lost the animation frame's x.
    EXPECT_EQ(g.regions[0].dx, 100);
    // Each tick paints a frame of two modules, so region 4 is the first one of the third tick,
    // when the animation frame at x 4 is shown: 100 + 4.
    EXPECT_EQ(g.regions[4].dx, 104);
    // Played under number 3, this time looping: 2 + 1 ticks use up both animation frames, so the
    // third call wraps round to frame 0 and the animation is not done.
    sprite->SetCurrentAnimation(3, 0, true);
    for (int tick = 0; tick < 3; ++tick)
        sprite->PaintAndUpdateCurrentAnimation(&g, 3, 0, 0, 0, 0, 0);
    EXPECT_EQ(sprite->GetCurrentAnimationFrame(3), 0);
    EXPECT_FALSE(sprite->IsAnimationDone(3));
}

TEST(LumoraASprite, BrokenFilesLoadEmpty)
{
    const std::vector<std::uint8_t> good = test::uiSpriteFile(oneModuleFrames({{1, 0, 0, 0}, {2, 0, 0, 0}}));
    ASSERT_FALSE(parse(good)->IsEmpty());
    // Every proper prefix is tried, from no bytes to one short of the whole, so no section may be
    // accepted half read.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<std::uint8_t> shortFile(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_TRUE(parse(shortFile)->IsEmpty()) << "cut at " << cut;
    }
    // Version, flags and module count, then 300 modules of four 16-bit values: 2408. The frames
    // follow a 2-byte count and two 6-byte frame modules, at 2422. These offsets have to change
    // with the sprite built above.
    const std::size_t frameModules = 2 + 4 + 2 + 300 * 8;
    const std::size_t frames = frameModules + 2 + 2 * 6;
    struct Patch
    {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    // Each patch changes one byte. Setting the flag byte to 0xC0 adds 3 * 256 to module byte 1,
    // which names 769 of 300 modules. Only frame modules 0 and 1 exist, so a frame starting at 2
    // or counting 9 runs past them.
    const Patch patches[] = {
        {"module count past the file", 6, 0xFF},
        {"frame module count past the file", frameModules, 0xFF},
        {"a frame module naming module 769", frameModules + 2 + 5, 0xC0},
        {"a frame past the frame modules", frames + 2 + 4 + 2, 0x02},
        {"a frame counting past the frame modules", frames + 2 + 4, 9},
        {"a negative first frame module", frames + 2 + 3, 0x80},
        {"4-byte frame modules", 3, 0x00},
    };
    for (const Patch& p : patches) {
        std::vector<std::uint8_t> bad = good;
        bad[p.at] = p.value;
        auto sprite = parse(bad);
        EXPECT_TRUE(sprite->IsEmpty()) << p.what;
        test::RecordingGraphics g;
        sprite->PaintFrame(&g, 0, 0, 0, 0);
        EXPECT_TRUE(g.regions.empty()) << p.what;
    }
    EXPECT_TRUE(CLumoraASprite(nullptr, 0, 10).IsEmpty());
    EXPECT_TRUE(CLumoraASprite(reinterpret_cast<const char*>(good.data()), 20, 10).IsEmpty());
}

TEST(LumoraASprite, GreyPalettesKeepAlpha)
{
    unsigned colours[] = {0x80102030u, 0xFF0000FFu};
    // Palette -1 hands back the caller's own array, which must not be deleted, while palette 4
    // returns a new one that the caller owns.
    EXPECT_EQ(CLumoraASprite::GenPalette(-1, colours, 2), colours);
    EXPECT_EQ(CLumoraASprite::GenPalette(0, colours, 2), nullptr);
    std::unique_ptr<unsigned[]> grey(CLumoraASprite::GenPalette(4, colours, 2));
    // Grey is the mean of the three colours: (10 + 20 + 30) / 3 = 20 in hex, and FF / 3 = 55. The
    // top byte is carried over.
    EXPECT_EQ(grey[0], 0x80202020u);
    EXPECT_EQ(grey[1], 0xFF555555u);
}

TEST(LumoraASprite, SpritesNamingOneImageShareItsTexture)
{
    // Declared first and so destroyed last: the client and the sprites below are gone before the
    // context is.
    test::GLESContext context(16, 16);
    ASSERT_TRUE(context.isCurrent()) << "the test needs a headless GL ES 1.1 context";
    test::ClientFiles files;
    const std::string sprite = test::textOf(test::uiSpriteFile(oneModuleFrames({{1, 0, 0, 0}})));
    files.write("font1.bsprite", sprite);
    files.write("font2.bsprite", sprite);
    contentgen::RgbaImage pixels;
    pixels.Width = pixels.Height = 4;
    // 4 x 4 pixels of 4 bytes each.
    pixels.Pixels.assign(64, 0xFF);
    std::string error;
    files.write("font.gtx", test::textOf(contentgen::encodeGtxRgba(pixels, error)));
    CLumora client(nullptr, nullptr, nullptr, 0, nullptr, false);

    auto first = std::make_unique<CLumoraASprite>("font1", "font", 1, false);
    auto* image = dynamic_cast<lumora::CGLImage*>(first->GetImage());
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->IsNull());
    EXPECT_EQ(client.GetImageByName("font.gtx"), image);
    {
        // Another sprite file naming the same image must get the same object, not a second upload.
        // This sprite is destroyed at the end of the block, before the image is looked at again.
        CLumoraASprite second("font2", "font", 1, true);
        EXPECT_EQ(second.GetImage(), image);
    }
    // The texture lives on with the sprite that loaded it.
    EXPECT_EQ(first->GetImage(), image);
    EXPECT_NE(image->GLName(), 0u);
}
