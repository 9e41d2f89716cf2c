// The card pictures' TGA files, read back by the engine's own TGA loader.

#include "contentgen/TgaFile.h"

#include "io/CMemoryReadFile.h"
#include "video/CImageLoaderTGA.h"
#include "video/IImage.h"

#include <gtest/gtest.h>

using namespace contentgen;

namespace {

// Wraps the bytes in a memory file for the engine's loader. The vector keeps owning the bytes, and
// the caller must drop the returned image.
vuz::video::IImage* loadTga(std::vector<std::uint8_t>& bytes)
{
    vuz::io::CMemoryReadFile* file =
        new vuz::io::CMemoryReadFile(bytes.data(), static_cast<vuz::s32>(bytes.size()), "picture.tga", false);
    vuz::video::IImage* image = vuz::video::CImageLoaderTGA().loadImage(file);
    file->drop();
    return image;
}

} // namespace

TEST(TgaFile, EngineReadsEveryPixelTopRowFirstWithItsAlpha)
{
    // Three by two with six different pixels, so swapped sides, flipped rows or exchanged red and
    // blue would each show up as a mismatch.
    RgbaImage picture;
    picture.Width = 3;
    picture.Height = 2;
    // Red, green, blue over half-transparent white, yellow and clear black.
    picture.Pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                      255, 255, 255, 128, 255, 255, 0, 255, 0, 0, 0, 0};
    std::string error;
    std::vector<std::uint8_t> bytes = encodeTga(picture, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    vuz::video::IImage* image = loadTga(bytes);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getDimension().Width, 3);
    ASSERT_EQ(image->getDimension().Height, 2);
    // The loader leaves red, green, blue and alpha in memory order for GL.
    const auto* pixels = static_cast<const std::uint8_t*>(image->lock());
    // The loaded rows are stepped by the image's own pitch, while the source is packed at 3 * 4
    // bytes a row: the white pixel's alpha at x 0, y 1 is source byte (1 * 3 + 0) * 4 + 3 = 15,
    // which holds 128.
    const vuz::u32 pitch = image->getPitch();
    for (vuz::u32 y = 0; y < 2; ++y)
        for (vuz::u32 x = 0; x < 3; ++x)
            for (vuz::u32 channel = 0; channel < 4; ++channel)
                EXPECT_EQ(pixels[y * pitch + x * 4 + channel], picture.Pixels[(y * 3 + x) * 4 + channel])
                    << x << ", " << y << " channel " << channel;
    image->unlock();
    image->drop();
}

TEST(TgaFile, RefusesImagesItCannotStore)
{
    RgbaImage empty;
    // Two by two needs 16 bytes; 12 leave it one pixel short.
    RgbaImage short_;
    short_.Width = 2;
    short_.Height = 2;
    short_.Pixels.assign(12, 0);
    // TGA stores its width in 16 bits, at most 65535. The buffer has its full length, so only the
    // width can be refused.
    RgbaImage wide;
    wide.Width = 70000;
    wide.Height = 1;
    wide.Pixels.assign(std::size_t(70000) * 4, 0);
    for (const RgbaImage* image : {&empty, &short_, &wide}) {
        std::string error;
        EXPECT_TRUE(encodeTga(*image, &error).empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(TgaFile, ImageFileFollowsTheName)
{
    RgbaImage pixel;
    pixel.Width = 1;
    pixel.Height = 1;
    pixel.Pixels = {1, 2, 3, 4};
    EXPECT_EQ(encodeImageFile("2d/card.tga", pixel), encodeTga(pixel));
    // The same pixel under another extension must come out as PNG, whose signature has the letter
    // P as its second byte.
    const std::vector<std::uint8_t> png = encodeImageFile("2d/card.png", pixel);
    ASSERT_GE(png.size(), 4u);
    EXPECT_EQ(png[1], 'P');
}
