/*
 * Builds small PNG files in memory, loads them and compares the colour format, size and bytes of
 * the image with a table. The table runs through the PNG colour types and bit depths, transparency
 * and interlacing. Pictures without alpha or transparency come out as three bytes per pixel and
 * the others as four, with red first in both. Small helper functions each take a picture
 * description by value and return it with one feature added, so they can be nested inside the
 * table.
 */
#include "ImageFileFixtures.h"

#include "video/CImageLoaderPng.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;
using namespace imagefile;
using video::ECOLOR_FORMAT;

struct PngCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    PngFile picture;
    ECOLOR_FORMAT format;
    Bytes pixels; // the image's bytes, top row first
};

PngFile png(int colorType, int bitDepth, u32 w, u32 h, std::vector<Bytes> rows)
{
    PngFile s;
    s.colorType = colorType;
    s.bitDepth = bitDepth;
    s.width = w;
    s.height = h;
    s.rows = rows;
    return s;
}

// The alpha list may be shorter than the palette, and entries past its end are opaque. With {0,
// 128}, entry 0 is invisible, entry 1 is half transparent and entry 2 gets 255.
PngFile withPalette(PngFile s, Bytes trns = {})
{
    s.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    s.trnsAlpha = trns;
    return s;
}

// A grey picture uses only the grey value and an RGB picture only the other three; the cases pass
// 0 for the unused ones. Pixels equal to the colour load with alpha 0, the rest with 255.
PngFile withTransparentColor(PngFile s, u16 gray, u16 r, u16 g, u16 b)
{
    s.hasTrnsColor = true;
    s.trnsColor.gray = gray;
    s.trnsColor.red = r;
    s.trnsColor.green = g;
    s.trnsColor.blue = b;
    return s;
}

PngFile interlaced(PngFile s)
{
    s.interlaced = true;
    return s;
}

const ECOLOR_FORMAT RGB = video::ECF_R8G8B8;
const ECOLOR_FORMAT RGBA = video::ECF_A8R8G8B8;

std::vector<PngCase> pngCases()
{
    // Samples below 8 bits are packed from the high bits down and stretched to 0..255. 0x1B is 00
    // 01 10 11, so its 2-bit greys are 0, 85, 170 and 255. Palette indices are looked up instead:
    // 0x92 is 10 01 00 10, giving blue, green, red, blue. Of a 16-bit sample only the first, high
    // byte survives.
    return {
        {"Grey1", png(PNG_COLOR_TYPE_GRAY, 1, 4, 1, {{0xB0}}), RGB, {255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255}},
        {"Grey2", png(PNG_COLOR_TYPE_GRAY, 2, 4, 1, {{0x1B}}), RGB, {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}},
        {"Grey4", png(PNG_COLOR_TYPE_GRAY, 4, 2, 1, {{0xA3}}), RGB, {0xAA, 0xAA, 0xAA, 0x33, 0x33, 0x33}},
        {"Grey8TopRowFirst", png(PNG_COLOR_TYPE_GRAY, 8, 2, 2, {{10, 20}, {30, 40}}), RGB,
         {10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40}},
        {"Grey16KeepsHighByte", png(PNG_COLOR_TYPE_GRAY, 16, 1, 1, {{0x12, 0x34}}), RGB, {0x12, 0x12, 0x12}},
        {"GreyAlpha8", png(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 1, 1, {{100, 50}}), RGBA, {100, 100, 100, 50}},
        {"GreyAlpha16", png(PNG_COLOR_TYPE_GRAY_ALPHA, 16, 1, 1, {{0xAB, 0xCD, 0x12, 0x34}}), RGBA,
         {0xAB, 0xAB, 0xAB, 0x12}},
        {"Grey8WithTransparentValue",
         withTransparentColor(png(PNG_COLOR_TYPE_GRAY, 8, 2, 1, {{20, 30}}), 20, 0, 0, 0), RGBA,
         {20, 20, 20, 0, 30, 30, 30, 255}},
        {"Palette8WithTransparency", withPalette(png(PNG_COLOR_TYPE_PALETTE, 8, 3, 1, {{0, 1, 2}}), {0, 128}), RGBA,
         {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255}},
        {"Palette4WithTransparency", withPalette(png(PNG_COLOR_TYPE_PALETTE, 4, 2, 1, {{0x12}}), {0, 0, 7}), RGBA,
         {0, 255, 0, 0, 0, 0, 255, 7}},
        {"Palette2", withPalette(png(PNG_COLOR_TYPE_PALETTE, 2, 4, 1, {{0x92}})), RGB,
         {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 255}},
        {"Rgb8", png(PNG_COLOR_TYPE_RGB, 8, 2, 1, {{1, 2, 3, 4, 5, 6}}), RGB, {1, 2, 3, 4, 5, 6}},
        {"Rgb16", png(PNG_COLOR_TYPE_RGB, 16, 1, 1, {{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}}), RGB, {0x11, 0x33, 0x55}},
        {"Rgb8WithTransparentColor",
         withTransparentColor(png(PNG_COLOR_TYPE_RGB, 8, 2, 1, {{1, 2, 3, 4, 5, 6}}), 0, 4, 5, 6), RGBA,
         {1, 2, 3, 255, 4, 5, 6, 0}},
        {"Rgba8RedFirst", png(PNG_COLOR_TYPE_RGB_ALPHA, 8, 2, 1, {{1, 2, 3, 4, 5, 6, 7, 8}}), RGBA,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"Rgba16", png(PNG_COLOR_TYPE_RGB_ALPHA, 16, 1, 1, {{0x10, 1, 0x20, 2, 0x30, 3, 0x40, 4}}), RGBA,
         {0x10, 0x20, 0x30, 0x40}},
        {"Rgb8Interlaced",
         interlaced(png(PNG_COLOR_TYPE_RGB, 8, 3, 3,
                        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18},
                         {19, 20, 21, 22, 23, 24, 25, 26, 27}})),
         RGB, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
    };
}

class PngLoading : public ::testing::TestWithParam<PngCase>
{
};

TEST_P(PngLoading, GivesItsFormatPixelsAndOrientation)
{
    const PngCase& c = GetParam();
    const Bytes file = makePng(c.picture);
    ASSERT_FALSE(file.empty());
    Held<io::IReadFile> read(openBytes(file, "case.png"));
    // The temporary loader is gone after this statement, so the image must not depend on it.
    Held<video::IImage> image(video::CImageLoaderPng().loadImage(read.get()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getColorFormat(), c.format);
    EXPECT_EQ(image->getDimension(),
              core::dimension2d<s32>(static_cast<s32>(c.picture.width), static_cast<s32>(c.picture.height)));
    EXPECT_EQ(imageBytes(image.get()), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, PngLoading, ::testing::ValuesIn(pngCases()),
                         [](const ::testing::TestParamInfo<PngCase>& info) { return info.param.name; });

TEST(PngLoader, LoadsAPictureTwiceFromTheSameLoader)
{
    const Bytes file = makePng(png(PNG_COLOR_TYPE_RGB, 8, 1, 1, {{7, 8, 9}}));
    // One loader serves both rounds, so anything left over from the first load would show in the
    // second. The reader is made anew each time and starts at the first byte.
    const video::CImageLoaderPng loader;
    for (int i = 0; i < 2; ++i) {
        Held<io::IReadFile> read(openBytes(file));
        Held<video::IImage> image(loader.loadImage(read.get()));
        ASSERT_TRUE(image);
        EXPECT_EQ(imageBytes(image.get()), Bytes({7, 8, 9}));
    }
}

} // namespace
