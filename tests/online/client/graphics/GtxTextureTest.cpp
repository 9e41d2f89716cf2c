/*
 * Feeds `.gtx` files built byte by byte to GtxTexture and checks what a read leaves behind: sizes,
 * pitch, upload format and the bytes for GL, with the palette in front of the indices. A file goes
 * through Read, as a byte range or from a stream, and the texture's public fields are then
 * compared with worked numbers. Palette conversion is also checked alone, entry by entry. The last
 * test is about the size code of CLumoraImage and uses no file.
 */
#include "client/graphics/CLumoraImage.h"
#include "client/graphics/GtxTexture.h"
#include "client/resource/CLumoraMemoryStream.h"

#include "GtxFixture.h"

#include <gtest/gtest.h>

using lumora::GtxTexture;

namespace {

// Palette entries are two bytes, low byte first, at the start of data: entry 3 is bytes 6 and 7.
// The index is not checked, so a paletted file must have been read.
std::uint16_t entryAt(const GtxTexture& texture, int index)
{
    return static_cast<std::uint16_t>(texture.data[2 * index] | (texture.data[2 * index + 1] << 8));
}

} // namespace

TEST(GtxTexture, ReadsAPaletteFileWithItsSizesAndConvertedPalette)
{
    const std::vector<std::uint16_t> palette = {0xF81F, 0xFFFF, 0x001F, 0x07E0};
    const test::GtxBytes file = test::makePalette8(64, 32, palette, test::GtxBytes(64 * 32, 2));
    // The header's 12 bytes, 256 entries of 2 bytes and one index for each of the 64 * 32 pixels;
    // the texture keeps everything but the header.
    ASSERT_EQ(file.size(), 12u + 512u + 2048u);

    GtxTexture texture;
    ASSERT_TRUE(texture.Read(file.data(), static_cast<int>(file.size()), false));
    EXPECT_EQ(texture.format, 0x8B97);
    EXPECT_EQ(texture.uploadFormat, 0x8B99);
    EXPECT_TRUE(texture.paletted);
    EXPECT_EQ(texture.pitch, 64);
    EXPECT_EQ(texture.bitsPerPixel, 8);
    ASSERT_EQ(texture.data.size(), 512u + 2048u);
    EXPECT_EQ(entryAt(texture, 0), 0xFFFE);
    EXPECT_EQ(entryAt(texture, 1), 0xFFFF);
    EXPECT_EQ(entryAt(texture, 2), 0x003F);
    EXPECT_EQ(entryAt(texture, 3), 0x07C1);
    EXPECT_EQ(texture.data[512], 2);
}

TEST(GtxTexture, PaletteEntriesBecomeR5G5B5A1WithMagentaTransparent)
{
    // Green 0x07E0 loses its lowest bit, moves to bits 6 to 10 as 0x07C0 and gains the opaque bit:
    // 0x07C1. Pure magenta 0xF81F turns into white with a clear alpha bit, 0xFFFE, while 0xF81E,
    // one step of blue away, stays opaque.
    const struct
    {
        std::uint16_t in, out;
    } cases[] = {{0xF81F, 0xFFFE}, {0xFFFF, 0xFFFF}, {0x001F, 0x003F}, {0x07E0, 0x07C1},
                 {0xF800, 0xF801}, {0x0000, 0x0001}, {0xF81E, 0xF83D}};
    for (const auto& c : cases)
        EXPECT_EQ(GtxTexture::ConvertPaletteEntry(c.in), c.out) << std::hex << c.in;
}

TEST(GtxTexture, EachFormatGivesItsPitchDepthAndUpload)
{
    // keptBytes counts palette and pixels after the read. In the second row 3 * 4 pixels of half a
    // byte make 6 bytes, and 32 of palette give 38, though the pitch rounds 1.5 down to 1.
    const struct
    {
        unsigned format, type, width, height;
        int dataSize, pitch, bits, uploadFormat, uploadType, keptBytes;
    } cases[] = {
        {0x8B92, 0, 4, 4, 4 * 4 / 2 + 32, 2, 4, 0x8B94, 0, 40},
        {0x8B92, 0, 3, 4, 3 * 4 / 2 + 32, 1, 4, 0x8B94, 0, 38},
        {0x8B97, 0, 4, 2, 8 + 512, 4, 8, 0x8B99, 0, 520},
        {0x1908, 0x1401, 4, 2, 32, 16, 32, 0x1908, 0x1401, 32},
        {0x1908, 0x1400, 4, 2, 32, 16, 32, 0x1908, 0x1401, 32},
        {0x1908, 0x8033, 4, 2, 16, 8, 16, 0x1908, 0x8033, 16},
        {0x1907, 0x8363, 4, 2, 16, 8, 16, 0x1907, 0x8363, 16},
        // RGB files keep 4 bytes a pixel; GL is given 3.
        {0x1907, 0x1401, 4, 2, 32, 16, 32, 0x1907, 0x1401, 24},
    };
    for (const auto& c : cases) {
        const test::GtxBytes file = test::makeGtx(c.format, c.type, c.width, c.height, test::GtxBytes(c.dataSize, 7));
        GtxTexture texture;
        ASSERT_TRUE(texture.Read(file.data(), static_cast<int>(file.size()), false)) << std::hex << c.format;
        EXPECT_EQ(texture.pitch, c.pitch) << std::hex << c.format << " " << c.type;
        EXPECT_EQ(texture.bitsPerPixel, c.bits) << std::hex << c.format << " " << c.type;
        EXPECT_EQ(texture.uploadFormat, c.uploadFormat) << std::hex << c.format << " " << c.type;
        EXPECT_EQ(texture.uploadType, c.uploadType) << std::hex << c.format << " " << c.type;
        EXPECT_EQ(static_cast<int>(texture.data.size()), c.keptBytes) << std::hex << c.format << " " << c.type;
    }
}

TEST(GtxTexture, RgbPixelsArePackedToThreeBytes)
{
    test::GtxBytes pixels = {1, 2, 3, 99, 4, 5, 6, 99};
    const test::GtxBytes file = test::makeGtx(0x1907, 0x1401, 2, 1, pixels);
    GtxTexture texture;
    ASSERT_TRUE(texture.Read(file.data(), static_cast<int>(file.size()), false));
    EXPECT_EQ(texture.data, (test::GtxBytes{1, 2, 3, 4, 5, 6}));
}

TEST(GtxTexture, FlipSwapsRowsAfterThePalette)
{
    // Three rows of one RGBA pixel: rows 0 and 2 change places, row 1 stays.
    const test::GtxBytes file = test::makeRgba(1, 3, {0x01010101, 0x02020202, 0x03030303});
    GtxTexture texture;
    ASSERT_TRUE(texture.Read(file.data(), static_cast<int>(file.size()), true));
    EXPECT_EQ(texture.data[0], 3);
    EXPECT_EQ(texture.data[4], 2);
    EXPECT_EQ(texture.data[8], 1);

    // A paletted file keeps its palette in front and flips only indices.
    const test::GtxBytes paletted = test::makePalette8(2, 2, {0x001F}, {1, 1, 2, 2});
    // The same texture is read into again, so its old pixels must give way. The flip brings the
    // row of 2s to data[512] and the row of 1s to data[514].
    ASSERT_TRUE(texture.Read(paletted.data(), static_cast<int>(paletted.size()), true));
    EXPECT_EQ(entryAt(texture, 0), 0x003F);
    EXPECT_EQ(texture.data[512], 2);
    EXPECT_EQ(texture.data[514], 1);
}

TEST(GtxTexture, BrokenFilesAreRefused)
{
    // The length must match exactly: 12 + 512 + 16 = 540 bytes here, so both 539 and 541 are
    // refused.
    const test::GtxBytes good = test::makePalette8(4, 4, {}, test::GtxBytes(16, 0));
    test::GtxBytes shortByOne(good.begin(), good.end() - 1);
    test::GtxBytes longByOne = good;
    longByOne.push_back(0);
    const struct
    {
        const char* what;
        test::GtxBytes file;
    } cases[] = {
        {"empty", {}},
        {"short header", test::GtxBytes(good.begin(), good.begin() + 11)},
        {"header only", test::GtxBytes(good.begin(), good.begin() + 12)},
        {"one byte short", shortByOne},
        {"one byte over", longByOne},
        {"unknown format", test::makeGtx(0x1234, 0, 4, 4, test::GtxBytes(16 + 512, 0))},
        {"zero width", test::makeGtx(0x8B97, 0, 0, 4, test::GtxBytes(512, 0))},
        {"zero height", test::makeGtx(0x1908, 0x1401, 4, 0, {})},
        {"odd 4-bit count", test::makeGtx(0x8B92, 0, 1, 1, test::GtxBytes(32, 0))},
        // Three pixels a row take a byte and a half, not the pitch's one byte.
        {"4-bit rows counted by pitch", test::makeGtx(0x8B92, 0, 3, 4, test::GtxBytes(32 + 4, 0))},
        {"giant sizes", test::makeGtx(0x1908, 0x1401, 65535, 65535, test::GtxBytes(64, 0))},
    };
    // A fresh texture for each case, so empty data and zero width mean that the refused read left
    // nothing behind.
    for (const auto& c : cases) {
        GtxTexture texture;
        EXPECT_FALSE(texture.Read(c.file.data(), static_cast<int>(c.file.size()), false)) << c.what;
        EXPECT_TRUE(texture.data.empty()) << c.what;
        EXPECT_EQ(texture.width, 0) << c.what;
    }
}

TEST(GtxTexture, ReadsFromTheStreamsPosition)
{
    // Three stray bytes stand before the file; a read that started at 0 would take them for the
    // header.
    test::GtxBytes bytes = {0xAA, 0xBB, 0xCC};
    const test::GtxBytes file = test::makeRgba(2, 1, {0xFF000000, 0xFFFFFFFF});
    bytes.insert(bytes.end(), file.begin(), file.end());
    lumora::CLumoraMemoryStream stream(bytes.data(), static_cast<int>(bytes.size()));
    stream.SetPosition(3);
    GtxTexture texture;
    ASSERT_TRUE(texture.Read(stream, false));
    EXPECT_EQ(texture.width, 2);
    EXPECT_EQ(texture.height, 1);

    lumora::CLumoraMemoryStream empty(0);
    EXPECT_FALSE(texture.Read(empty, false));
}

TEST(LumoraImage, SizeCodeHoldsTheLogarithmsOfPitchAndHeight)
{
    // The high digit is the base-2 logarithm of the height, the low one that of the pitch, not the
    // width: height 128 with pitch 512 gives 7 and 9, so 0x79. Zero or a number that is no power
    // of two gives 0xFF; 0x00 is a real code, for 1 x 1.
    const struct
    {
        int width, height, pitch, code;
    } cases[] = {{64, 32, 64, 0x56}, {128, 128, 512, 0x79}, {1024, 1024, 4096, 0xAC}, {1, 1, 1, 0x00},
                 {100, 30, 100, 0xFF}, {64, 30, 64, 0xFF}, {48, 32, 48, 0xFF}, {0, 0, 0, 0xFF}};
    for (const auto& c : cases) {
        lumora::CLumoraImage image;
        image.SetSize(c.width, c.height, c.pitch);
        EXPECT_EQ(image.GetSizeCode(), c.code) << c.width << " x " << c.height << " pitch " << c.pitch;
        EXPECT_EQ(image.GetPitch(), c.pitch);
    }
}
