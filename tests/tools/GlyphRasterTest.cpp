// Letters drawn from the installed faces: the plain letter is FreeType's own
// coverage, placed from the pen on the baseline as FreeType places it; an
// outline rings it and widens the advance; a shadow falls behind at its
// offset; the fill's gradient runs down the row; faces are asked in order.

#include "contentgen/FontSprite.h"
#include "contentgen/GlyphRaster.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

using namespace contentgen;

namespace {

std::string face(const char* name)
{
    const std::string path = findFontFace(name, fontFolders());
    EXPECT_FALSE(path.empty()) << name << " is not installed";
    return path;
}

// FreeType's coverage of one letter, straight from the library.
struct Reference
{
    int Left = 0, Top = 0, Width = 0, Height = 0, Advance = 0;
    std::vector<std::uint8_t> Values;

    int at(int x, int y) const // x right of the pen, y above the baseline
    {
        const int column = x - Left, row = Top - y;
        if (column < 0 || row < 0 || column >= Width || row >= Height)
            return 0;
        return Values[std::size_t(row) * Width + column];
    }
};

Reference reference(const std::string& path, int pixels, char32_t c)
{
    Reference out;
    FT_Library library = nullptr;
    FT_Face ftFace = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return out;
    if (FT_New_Face(library, path.c_str(), 0, &ftFace) == 0 && FT_Set_Pixel_Sizes(ftFace, 0, pixels) == 0
        && FT_Load_Char(ftFace, c, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = ftFace->glyph;
        out.Left = slot->bitmap_left;
        out.Top = slot->bitmap_top;
        out.Width = static_cast<int>(slot->bitmap.width);
        out.Height = static_cast<int>(slot->bitmap.rows);
        out.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
        for (int row = 0; row < out.Height; ++row)
            for (int column = 0; column < out.Width; ++column)
                out.Values.push_back(slot->bitmap.buffer[row * slot->bitmap.pitch + column]);
    }
    FT_Done_FreeType(library);
    return out;
}

// The picture's pixel at x right of the pen and y above the baseline; clear outside it.
std::array<int, 4> pixel(const GlyphPicture& p, int x, int y)
{
    const int column = x - p.Left, row = p.Top - y;
    if (column < 0 || row < 0 || column >= int(p.Image.Width) || row >= int(p.Image.Height))
        return {0, 0, 0, 0};
    const std::uint8_t* px = &p.Image.Pixels[(std::size_t(row) * p.Image.Width + column) * 4];
    return {px[0], px[1], px[2], px[3]};
}

GlyphPicture drawn(const std::vector<std::string>& faces, int pixels, char32_t c, const GlyphStyle& style)
{
    GlyphRasteriser rasteriser;
    std::string error;
    GlyphPicture picture;
    EXPECT_TRUE(rasteriser.open(faces, pixels, error)) << error;
    EXPECT_TRUE(rasteriser.draw(c, style, picture, error)) << error;
    return picture;
}

const int kPixels = 24;

TEST(GlyphRaster, APlainLetterIsFreeTypesCoverageInTheFillColour)
{
    const std::vector<std::string> faces = {face("DejaVuSans.ttf"), face("VL-Gothic-Regular.ttf")};
    GlyphStyle white;
    for (char32_t c : {U'H', U'g', U'j', U'\u00C9', U'\u3042'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        const Reference ref = reference(c == U'\u3042' ? faces[1] : faces[0], kPixels, c);
        const GlyphPicture p = drawn(faces, kPixels, c, white);
        EXPECT_EQ(p.Left, ref.Left);
        EXPECT_EQ(p.Top, ref.Top);
        EXPECT_EQ(int(p.Image.Width), ref.Width);
        EXPECT_EQ(int(p.Image.Height), ref.Height);
        EXPECT_EQ(p.Advance, ref.Advance);
        int mismatches = 0;
        for (int y = ref.Top - ref.Height; y < ref.Top; ++y)
            for (int x = ref.Left; x < ref.Left + ref.Width; ++x) {
                const auto got = pixel(p, x, y);
                mismatches += std::abs(got[3] - ref.at(x, y)) > 1;
                if (got[3] > 0)
                    mismatches += got[0] != 255 || got[1] != 255 || got[2] != 255;
            }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(GlyphRaster, AnOutlineRingsTheLetterAndWidensItsAdvanceOnBothSides)
{
    const std::string path = face("DejaVuSans-Bold.ttf");
    const Reference ref = reference(path, kPixels, U'H');
    GlyphStyle style;
    style.Outline = {1, 0, 0, 1};
    style.OutlineWidth = 2;
    const GlyphPicture p = drawn({path}, kPixels, U'H', style);
    EXPECT_EQ(p.Advance, ref.Advance + 4);
    // The letter moves right by the width; where FreeType covers it fully it stays white.
    int letter = 0;
    for (int y = ref.Top - ref.Height; y < ref.Top; ++y)
        for (int x = ref.Left; x < ref.Left + ref.Width; ++x)
            if (ref.at(x, y) == 255) {
                ++letter;
                EXPECT_EQ(pixel(p, x + 2, y), (std::array<int, 4>{255, 255, 255, 255})) << x << ", " << y;
            }
    EXPECT_GT(letter, 50);
    // At mid-height the pixel just left of the left stem, and just right of
    // the right stem, are opaque red.
    const int mid = ref.Top - ref.Height / 2;
    int first = ref.Left, last = ref.Left + ref.Width - 1;
    while (ref.at(first, mid) < 128)
        ++first;
    while (ref.at(last, mid) < 128)
        --last;
    for (int x : {first + 2 - 1, last + 2 + 1}) {
        const auto ring = pixel(p, x, mid);
        EXPECT_GT(ring[3], 200) << x;
        EXPECT_GT(ring[0], 200) << x;
        EXPECT_LT(ring[1], 60) << x;
    }
    // Nothing lies farther out than the width and a pixel of soft edge.
    for (int y = p.Top - int(p.Image.Height); y < p.Top; ++y)
        for (int x = p.Left; x < p.Left + int(p.Image.Width); ++x) {
            if (pixel(p, x, y)[3] == 0)
                continue;
            bool near = false;
            for (int dy = -3; dy <= 3 && !near; ++dy)
                for (int dx = -3; dx <= 3 && !near; ++dx)
                    near = ref.at(x - 2 + dx, y + dy) > 0 && std::hypot(dx, dy) <= 3.5;
            EXPECT_TRUE(near) << x << ", " << y;
        }
}

TEST(GlyphRaster, AShadowFallsBehindTheLetterAtItsOffset)
{
    const std::string path = face("DejaVuSans-Bold.ttf");
    const Reference ref = reference(path, kPixels, U'L');
    GlyphStyle style;
    style.Shadow = {0, 0, 1, 1};
    style.ShadowX = 3;
    style.ShadowY = 2;
    const GlyphPicture p = drawn({path}, kPixels, U'L', style);
    EXPECT_EQ(p.Advance, ref.Advance) << "a shadow takes no room";
    EXPECT_EQ(p.Left, ref.Left);
    EXPECT_EQ(p.Top, ref.Top);
    EXPECT_EQ(int(p.Image.Width), ref.Width + 3);
    EXPECT_EQ(int(p.Image.Height), ref.Height + 2);
    int blue = 0;
    for (int y = ref.Top - ref.Height; y < ref.Top; ++y)
        for (int x = ref.Left; x < ref.Left + ref.Width; ++x) {
            if (ref.at(x, y) != 255)
                continue;
            EXPECT_EQ(pixel(p, x, y), (std::array<int, 4>{255, 255, 255, 255})) << "the letter stays on top";
            const auto below = pixel(p, x + 3, y - 2);
            EXPECT_EQ(below[3], 255);
            if (ref.at(x + 3, y - 2) == 0) {
                ++blue;
                EXPECT_EQ(below, (std::array<int, 4>{0, 0, 255, 255}));
            }
        }
    EXPECT_GT(blue, 20);
}

TEST(GlyphRaster, TheFillGradientRunsDownTheRow)
{
    const std::string path = face("DejaVuSans-Bold.ttf");
    GlyphStyle style;
    style.FillTop = {1, 0, 0, 1};
    style.FillBottom = {0, 0, 1, 1};
    const GlyphPicture h = drawn({path}, kPixels, U'H', style);
    const GlyphPicture dot = drawn({path}, kPixels, U'.', style);
    const int footY = h.Top - int(h.Image.Height) + 1;
    const auto top = pixel(h, h.Left + 2, h.Top), bottom = pixel(h, h.Left + 2, footY);
    EXPECT_GT(top[0], top[2]);
    EXPECT_GT(bottom[2], bottom[0]);
    // The dot on the baseline takes the colour of H's foot, not of H's head.
    const auto foot = pixel(dot, dot.Left + 1, dot.Top - int(dot.Image.Height) + 1);
    EXPECT_NEAR(foot[2], bottom[2], 16);
}

// A face drawn bold, beside one drawn plain: the stem of its full-width I is
// that much wider, the letter keeps its left edge, and the
// pen moves on that much more. The other face is untouched.
TEST(GlyphRaster, ABoldFaceWidensItsStrokesKeepsItsLeftEdgeAndMovesThePenOnAsMuch)
{
    const std::vector<std::string> faces = {face("DejaVuSans.ttf"), face("VL-Gothic-Regular.ttf")};
    const int bold = 2;
    GlyphRasteriser plain, thick;
    std::string error;
    ASSERT_TRUE(plain.open(faces, kPixels, error)) << error;
    ASSERT_TRUE(thick.open(faces, kPixels, error)) << error;
    thick.setBold(1, bold);
    ASSERT_EQ(thick.faceFor(U'\uFF29'), 1);
    // The stem at half the letter's height: its covered pixels.
    const auto stem = [](const GlyphPicture& p, int& left) {
        const int y = p.Top - int(p.Image.Height) / 2;
        int width = 0;
        left = 1 << 20;
        for (int x = p.Left; x < p.Left + int(p.Image.Width); ++x)
            if (pixel(p, x, y)[3] >= 128) {
                left = std::min(left, x);
                ++width;
            }
        return width;
    };
    GlyphPicture a, b;
    ASSERT_TRUE(plain.draw(U'\uFF29', GlyphStyle(), a, error)) << error;
    ASSERT_TRUE(thick.draw(U'\uFF29', GlyphStyle(), b, error)) << error;
    int leftA = 0, leftB = 0;
    const int widthA = stem(a, leftA), widthB = stem(b, leftB);
    EXPECT_GT(widthA, 0);
    EXPECT_NEAR(widthB, widthA + bold, 1);
    EXPECT_NEAR(leftB, leftA, 1);
    EXPECT_EQ(b.Advance, a.Advance + bold);

    ASSERT_TRUE(plain.draw(U'H', GlyphStyle(), a, error)) << error;
    ASSERT_TRUE(thick.draw(U'H', GlyphStyle(), b, error)) << error;
    EXPECT_EQ(a.Image.Pixels, b.Image.Pixels) << "the Latin face stays plain";
    EXPECT_EQ(a.Advance, b.Advance);
}

TEST(GlyphRaster, FacesAreAskedInOrderAndAMissingCharacterIsNamed)
{
    GlyphRasteriser rasteriser;
    std::string error;
    ASSERT_TRUE(rasteriser.open({face("DejaVuSans.ttf"), face("VL-Gothic-Regular.ttf")}, kPixels, error)) << error;
    EXPECT_EQ(rasteriser.faceFor(U'A'), 0);
    EXPECT_EQ(rasteriser.faceFor(U'\u3042'), 1);
    EXPECT_EQ(rasteriser.faceFor(U'\u0378'), -1);
    EXPECT_GT(rasteriser.ascender(), 0);
    EXPECT_GT(rasteriser.descender(), 0);

    GlyphPicture space;
    ASSERT_TRUE(rasteriser.draw(U' ', GlyphStyle(), space, error)) << error;
    EXPECT_EQ(space.Image.Width, 0u);
    EXPECT_TRUE(space.Image.Pixels.empty());
    EXPECT_GT(space.Advance, 0);

    GlyphPicture missing;
    EXPECT_FALSE(rasteriser.draw(U'\u0378', GlyphStyle(), missing, error));
    EXPECT_NE(error.find("U+0378"), std::string::npos) << error;

    GlyphRasteriser broken;
    EXPECT_FALSE(broken.open({"no-such-face.ttf"}, kPixels, error));
    EXPECT_NE(error.find("no-such-face.ttf"), std::string::npos) << error;
    EXPECT_FALSE(broken.open({}, kPixels, error));
}

} // namespace
