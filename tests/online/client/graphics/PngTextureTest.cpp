/*
 * Builds small PNG files in memory, decodes them with PngTexture and checks the square texture
 * that results. ReadSize takes the size from the header and refuses more than 1024 a side, and
 * SideFor picks the square. Decoding puts the picture against the last rows and the left edge, so
 * picture row y is found at row side - height + y. The colours are flat or change only by row, so
 * single pixels are enough to show where the picture lies.
 */
#include "client/graphics/PngTexture.h"

#include "engine/video/ImageFileFixtures.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

using lumora::PngTexture;

namespace {

// An RGBA picture whose top row is red, bottom row blue and the rest green.
imagefile::Bytes rgbaPicture(unsigned width, unsigned height)
{
    // Colour depends on the row alone. With a height of 1 the row is top and bottom at once and
    // comes out red plus blue.
    imagefile::PngFile file;
    file.width = width;
    file.height = height;
    file.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (unsigned y = 0; y < height; ++y) {
        imagefile::Bytes row;
        for (unsigned x = 0; x < width; ++x) {
            const bool top = y == 0, bottom = y + 1 == height;
            row.insert(row.end(), {static_cast<std::uint8_t>(top ? 255 : 0), static_cast<std::uint8_t>(top || bottom ? 0 : 255),
                                   static_cast<std::uint8_t>(bottom ? 255 : 0), 200});
        }
        file.rows.push_back(row);
    }
    return imagefile::makePng(file);
}

imagefile::Bytes rgbPicture(unsigned width, unsigned height)
{
    imagefile::PngFile file;
    file.width = width;
    file.height = height;
    file.rows.assign(height, imagefile::Bytes(3 * width, 0x40));
    return imagefile::makePng(file);
}

bool decode(PngTexture& texture, const imagefile::Bytes& png)
{
    return texture.Decode(png.data(), static_cast<int>(png.size()));
}

// y counts from the first stored row of the square, and rows are side pixels apart, not the
// picture's width. Nothing checks x and y against side, so a decode must have succeeded first.
const std::uint8_t* pixelAt(const PngTexture& texture, int x, int y)
{
    return texture.pixels.data() + (static_cast<size_t>(y) * texture.side + x) * texture.bytesPerPixel;
}

} // namespace

TEST(PngTexture, SideIsThePowerOfTwoThatHoldsThePicture)
{
    // The larger dimension is rounded up to a power of two, but not below 64: 64 x 65 needs 128,
    // 10 x 10 gets 64.
    const struct
    {
        int width, height, side;
    } cases[] = {{10, 10, 64}, {64, 64, 64}, {64, 65, 128}, {100, 30, 128}, {1, 200, 256}, {1024, 1024, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(PngTexture::SideFor(c.width, c.height), c.side) << c.width << " x " << c.height;
}

TEST(PngTexture, SizeComesFromTheHeaderAndGiantsAreRefused)
{
    const imagefile::Bytes png = rgbPicture(100, 30);
    int width = 0, height = 0;
    ASSERT_TRUE(PngTexture::ReadSize(png.data(), static_cast<int>(png.size()), width, height));
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 30);

    // A PNG has 8 signature bytes, then the header chunk's length and type, 4 each, so the width
    // is at 16 and the height at 20, high byte first. The chunk's checksum is left as it was, so
    // ReadSize must accept 1024 x 1024 without holding it against the file.
    auto withSize = [&png](std::uint32_t w, std::uint32_t h) {
        imagefile::Bytes bytes = png;
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
            bytes[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
        }
        return bytes;
    };
    imagefile::Bytes notPng = png;
    notPng[1] = 'Q';
    imagefile::Bytes noHeaderChunk = png;
    noHeaderChunk[12] = 'X';
    // The height's last byte is byte 23, so a file cut to 23 bytes is one short of a readable
    // size.
    const struct
    {
        const char* what;
        imagefile::Bytes bytes;
        bool accepted;
    } cases[] = {
        {"1024 x 1024", withSize(1024, 1024), true},
        {"1025 wide", withSize(1025, 10), false},
        {"1025 tall", withSize(10, 1025), false},
        {"four billion wide", withSize(0xFFFFFFFFu, 10), false},
        {"zero wide", withSize(0, 10), false},
        {"not a PNG", notPng, false},
        {"no header chunk", noHeaderChunk, false},
        {"cut in the header", imagefile::Bytes(png.begin(), png.begin() + 23), false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PngTexture::ReadSize(c.bytes.data(), static_cast<int>(c.bytes.size()), width, height), c.accepted)
            << c.what;
        // A giant is refused before decoding, so it never allocates its size.
        PngTexture texture;
        // The accepted entry is not decoded, as its header no longer agrees with the 100 x 30
        // picture data.
        if (!c.accepted) {
            EXPECT_FALSE(decode(texture, c.bytes)) << c.what;
        }
    }
}

TEST(PngTexture, PictureLiesTopRowFirstInTheBottomLeftCorner)
{
    PngTexture texture;
    ASSERT_TRUE(decode(texture, rgbaPicture(100, 30)));
    EXPECT_EQ(texture.side, 128);
    EXPECT_EQ(texture.format, GL_RGBA);
    EXPECT_EQ(texture.bytesPerPixel, 4);
    ASSERT_EQ(texture.pixels.size(), 128u * 128u * 4u);

    // Rows 98..127 hold the picture, its top row (red) first.
    const std::uint8_t* top = pixelAt(texture, 0, 98);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[3], 200) << "alpha is copied, not blended";
    EXPECT_EQ(pixelAt(texture, 99, 127)[2], 255) << "the bottom row is blue";
    EXPECT_EQ(pixelAt(texture, 50, 110)[1], 255);
    // Above it and right of it the texture is transparent.
    EXPECT_EQ(pixelAt(texture, 0, 97)[3], 0);
    EXPECT_EQ(pixelAt(texture, 100, 110)[3], 0);
}

TEST(PngTexture, TrueColourKeepsItsDepthAndOtherPicturesBecome32Bits)
{
    // One texture serves three decodes, so each must replace the format, depth and pixels of the
    // one before.
    PngTexture texture;
    ASSERT_TRUE(decode(texture, rgbPicture(10, 10)));
    EXPECT_EQ(texture.side, 64);
    EXPECT_EQ(texture.format, GL_RGB);
    EXPECT_EQ(texture.bytesPerPixel, 3);
    EXPECT_EQ(pixelAt(texture, 9, 63)[0], 0x40);

    // A paletted picture with a transparent entry.
    imagefile::PngFile paletted;
    paletted.width = 2;
    paletted.height = 1;
    paletted.colorType = PNG_COLOR_TYPE_PALETTE;
    paletted.palette = {{255, 0, 0}, {0, 0, 255}};
    // One alpha for two palette entries: index 0 becomes transparent, and index 1, which has none,
    // counts as opaque.
    paletted.trnsAlpha = {0};
    paletted.rows = {{0, 1}};
    ASSERT_TRUE(decode(texture, imagefile::makePng(paletted)));
    EXPECT_EQ(texture.format, GL_RGBA);
    EXPECT_EQ(texture.bytesPerPixel, 4);
    EXPECT_EQ(pixelAt(texture, 0, 63)[3], 0) << "the transparent entry";
    const std::uint8_t* blue = pixelAt(texture, 1, 63);
    EXPECT_EQ(blue[2], 255);
    EXPECT_EQ(blue[3], 255);

    imagefile::PngFile grey;
    grey.width = 1;
    grey.height = 1;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {{0x80}};
    ASSERT_TRUE(decode(texture, imagefile::makePng(grey)));
    EXPECT_EQ(texture.bytesPerPixel, 4);
    EXPECT_EQ(pixelAt(texture, 0, 63)[1], 0x80);
    EXPECT_EQ(pixelAt(texture, 0, 63)[3], 255);
}

TEST(PngTexture, BytesThatDoNotDecodeGiveNothing)
{
    // The signature takes 8 bytes and the header chunk 25, so the cut at 40 falls 7 bytes into the
    // next chunk.
    imagefile::Bytes png = rgbPicture(20, 20);
    // The header survives; the picture data does not.
    imagefile::Bytes cut(png.begin(), png.begin() + 40);
    PngTexture texture;
    EXPECT_FALSE(decode(texture, cut));
    EXPECT_TRUE(texture.pixels.empty());
    EXPECT_EQ(texture.side, 0);
}
