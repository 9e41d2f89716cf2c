#include "ImageFileFixtures.h"

#include "video/CImageLoaderBMP.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;
using namespace imagefile;
using video::ECOLOR_FORMAT;

// A palette entry 0x00RRGGBB as the loader stores it: opaque A1R5G5B5.
u16 opaque555(u32 rgb)
{
    return static_cast<u16>(0x8000 | (((rgb >> 19) & 0x1F) << 10) | (((rgb >> 11) & 0x1F) << 5) | ((rgb >> 3) & 0x1F));
}

const std::vector<u32> PALETTE = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                  0x808080, 0x102030, 0xF0E0D0, 0x404000, 0x00C0C0};
u16 P(unsigned index) { return opaque555(PALETTE[index]); }

struct BmpCase
{
    const char* name;
    BmpFile picture;
    ECOLOR_FORMAT format;
    s32 width;
    s32 height;
    Bytes pixels; // the image's bytes, top row first
};

BmpFile bmpFile(s32 w, s32 h, u16 bpp, Bytes data, std::vector<u32> palette = {}, u32 compression = 0)
{
    BmpFile s;
    s.width = w;
    s.height = h;
    s.bpp = bpp;
    s.data = data;
    s.palette = palette;
    s.compression = compression;
    return s;
}

BmpFile withHeaderSize(BmpFile s, u32 headerSize)
{
    s.headerSize = headerSize;
    return s;
}

std::vector<BmpCase> bmpCases()
{
    return {
        // The palette is ignored: set bits are white. Width 10 reads two
        // bytes a row, then two pad bytes.
        {"OneBitIgnoresPalette",
         bmpFile(10, 2, 1, {0xA0, 0xC0, 0, 0, 0x7F, 0xC0, 0, 0}, {0x000000, 0xFF0000}), video::ECF_A1R5G5B5, 10, 2,
         wordBytes({0x8000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, //
                    0xFFFF, 0x8000, 0xFFFF, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0xFFFF, 0xFFFF})},
        {"FourBitThroughPalette", bmpFile(3, 2, 4, {0x12, 0x30, 0, 0, 0x30, 0x10, 0, 0}, PALETTE), video::ECF_A1R5G5B5,
         3, 2, wordBytes({P(3), P(0), P(1), P(1), P(2), P(3)})},
        // Index 200 lies past the ten palette entries: black, not stray memory.
        {"EightBitThroughPalette", bmpFile(3, 2, 8, {2, 1, 0, 0, 3, 200, 2, 0}, PALETTE), video::ECF_A1R5G5B5, 3, 2,
         wordBytes({P(3), 0x8000, P(2), P(2), P(1), P(0)})},
        {"SixteenBitWordsUnchanged",
         bmpFile(3, 2, 16, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x80, 0, 0}),
         video::ECF_A1R5G5B5, 3, 2, wordBytes({0xFFFF, 0x0000, 0x8001, 0x7C00, 0x03E0, 0x001F})},
        // Width 1: three data bytes and one pad byte a row; blue, green, red
        // in the file become red, green, blue.
        {"TwentyFourBitSwapsToRGB", bmpFile(1, 2, 24, {0x01, 0x02, 0x03, 0, 0x10, 0x20, 0x30, 0}), video::ECF_R8G8B8, 1,
         2, {0x30, 0x20, 0x10, 0x03, 0x02, 0x01}},
        {"ThirtyTwoBitKeepsFileOrder", bmpFile(2, 2, 32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
         video::ECF_A8R8G8B8, 2, 2, {9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8}},
        // Negative height: the rows run top-down and are not flipped.
        {"NegativeHeightIsTopDown", bmpFile(2, -2, 24, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}),
         video::ECF_R8G8B8, 2, 2, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        // A 108-byte info header: the palette starts after it.
        {"LongInfoHeader", withHeaderSize(bmpFile(2, 1, 8, {4, 1, 0, 0}, PALETTE), 108), video::ECF_A1R5G5B5, 2, 1,
         wordBytes({P(4), P(1)})},
        // Run, delta one row down, run, end of line, odd literal with its pad
        // byte, end of bitmap.
        {"RunLength8",
         bmpFile(3, 3, 8, {2, 1, 0, 2, 0, 1, 1, 2, 0, 0, 0, 3, 5, 6, 7, 0, 0, 1}, PALETTE, 1), video::ECF_A1R5G5B5, 3, 3,
         wordBytes({P(5), P(6), P(7), P(0), P(0), P(2), P(1), P(1), P(0)})},
        // Literal of five pixels (three bytes, one pad), end of line, a delta
        // of one pixel that continues at a low nibble, a run alternating the
        // colour's nibbles.
        {"RunLength4",
         bmpFile(5, 2, 4, {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 0, 2, 1, 0, 3, 0x67, 0, 1}, PALETTE, 2), video::ECF_A1R5G5B5,
         5, 2, wordBytes({P(0), P(6), P(7), P(6), P(0), P(1), P(2), P(3), P(4), P(5)})},
    };
}

class BmpLoading : public ::testing::TestWithParam<BmpCase>
{
};

TEST_P(BmpLoading, GivesItsFormatPixelsAndOrientation)
{
    const BmpCase& c = GetParam();
    const Bytes file = makeBmp(c.picture);
    Held<io::IReadFile> read(openBytes(file, "case.bmp"));
    video::CImageLoaderBMP loader;
    Held<video::IImage> image(loader.loadImage(read.get()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getColorFormat(), c.format);
    EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(c.width, c.height));
    EXPECT_EQ(imageBytes(image.get()), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, BmpLoading, ::testing::ValuesIn(bmpCases()),
                         [](const ::testing::TestParamInfo<BmpCase>& info) { return info.param.name; });

TEST(BmpLoader, WithoutAnyPaletteLeavesIndexedPixelsZero)
{
    const Bytes file = makeBmp(bmpFile(2, 1, 8, {1, 2, 0, 0}));
    Held<io::IReadFile> read(openBytes(file));
    Held<video::IImage> image(video::CImageLoaderBMP().loadImage(read.get()));
    ASSERT_TRUE(image);
    EXPECT_EQ(imageWords(image.get()), std::vector<u16>({0, 0}));
}

// Runs and deltas that reach past the last row are dropped, not written
// beyond the rows.
TEST(BmpLoader, RunLengthOutputPastTheRowsIsDropped)
{
    const Bytes rle8 = {255, 1, 0, 2, 255, 255, 255, 3, 0, 0, 0, 0, 0, 4, 9, 9, 9, 9};
    const Bytes file = makeBmp(bmpFile(3, 2, 8, rle8, PALETTE, 1));
    Held<io::IReadFile> read(openBytes(file));
    Held<video::IImage> image(video::CImageLoaderBMP().loadImage(read.get()));
    ASSERT_TRUE(image);
    EXPECT_EQ(imageWords(image.get()), std::vector<u16>({P(1), P(1), P(1), P(1), P(1), P(1)}));

    const Bytes rle4 = {255, 0x12, 255, 0x34, 0, 2, 255, 255, 0, 9, 0x11, 0x11, 0x11, 0x11, 0x11};
    const Bytes file4 = makeBmp(bmpFile(3, 2, 4, rle4, PALETTE, 2));
    Held<io::IReadFile> read4(openBytes(file4));
    Held<video::IImage> image4(video::CImageLoaderBMP().loadImage(read4.get()));
    ASSERT_TRUE(image4);
    EXPECT_EQ(imageWords(image4.get()), std::vector<u16>({P(1), P(2), P(1), P(1), P(2), P(1)}));
}

TEST(BmpLoader, DecodesRunLengthDataThatStopsWithoutEndCode)
{
    const Bytes file = makeBmp(bmpFile(4, 1, 8, {2, 3}, PALETTE, 1));
    Held<io::IReadFile> read(openBytes(file));
    Held<video::IImage> image(video::CImageLoaderBMP().loadImage(read.get()));
    ASSERT_TRUE(image);
    EXPECT_EQ(imageWords(image.get()), std::vector<u16>({P(3), P(3), P(0), P(0)}));
}

} // namespace
