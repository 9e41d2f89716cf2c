/*
 * Checks the PNG writer mainly by round trip: small images are written to memory, loaded again
 * with the PNG loader, and compared by format, size and pixel bytes. Other tests cover what the
 * writer must refuse, the encoder called directly on a pixel buffer, and the file name test.
 * Compressed bytes are not compared, so a different but valid encoding still passes.
 */
#include "ImageFileFixtures.h"

#include "video/CImage.h"
#include "video/CImageLoaderPng.h"
#include "video/CImageWriterPNG.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;
using namespace imagefile;
using video::CImage;

// The file object is only needed during the load. The caller takes over the returned image, which
// the round-trip test puts straight into a Held.
video::IImage* loadPng(const Bytes& file)
{
    Held<io::IReadFile> read(openBytes(file, "back.png"));
    return video::CImageLoaderPng().loadImage(read.get());
}

TEST(PngWriter, TheLoaderReadsBackEachFormat)
{
    struct Case
    {
        const char* name;
        video::ECOLOR_FORMAT format;
        Bytes pixels;
        video::ECOLOR_FORMAT loadedFormat;
        Bytes loaded; // the loader holds its pixels red first
    };
    // Formats with alpha load as A8R8G8B8, the others as R8G8B8. The two 16-bit formats widen
    // differently: a full 5-bit channel of A1R5G5B5 becomes 255, while R5G6B5 is only shifted, so
    // red 31 gives 31 * 8 = 248 and green 63 gives 63 * 4 = 252. Transparent pixels must keep
    // their colour, as the last A1R5G5B5 pixel does.
    const Case cases[] = {
        {"R8G8B8", video::ECF_R8G8B8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, video::ECF_R8G8B8,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        // ARGB words 0x80112233, 0x00445566, 0xFF778899, 0x01AABBCC: alpha survives.
        {"A8R8G8B8",
         video::ECF_A8R8G8B8,
         {0x33, 0x22, 0x11, 0x80, 0x66, 0x55, 0x44, 0x00, 0x99, 0x88, 0x77, 0xFF, 0xCC, 0xBB, 0xAA, 0x01},
         video::ECF_A8R8G8B8,
         {0x11, 0x22, 0x33, 0x80, 0x44, 0x55, 0x66, 0x00, 0x77, 0x88, 0x99, 0xFF, 0xAA, 0xBB, 0xCC, 0x01}},
        // Red opaque, green transparent, blue opaque, white transparent.
        {"A1R5G5B5", video::ECF_A1R5G5B5, wordBytes({0xFC00, 0x03E0, 0x801F, 0x7FFF}), video::ECF_A8R8G8B8,
         {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0}},
        {"R5G6B5", video::ECF_R5G6B5, wordBytes({0xF800, 0x07E0, 0x001F, 0xFFFF}), video::ECF_R8G8B8,
         {248, 0, 0, 0, 252, 0, 0, 0, 248, 248, 252, 248}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two rows of two: the rows must stay in order.
        Held<CImage> image(imageWith(c.format, 2, 2, c.pixels));
        MemoryWriteFile file;
        ASSERT_TRUE(video::CImageWriterPNG().writeImage(&file, image.get(), 0));
        Held<video::IImage> loaded(loadPng(file.Written));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->getColorFormat(), c.loadedFormat);
        EXPECT_EQ(loaded->getDimension(), core::dimension2d<s32>(2, 2));
        EXPECT_EQ(imageBytes(loaded.get()), c.loaded);
    }
}

TEST(PngWriter, RefusesWhatItCannotWriteWhole)
{
    const video::CImageWriterPNG writer;
    for (video::ECOLOR_FORMAT format : {video::ECF_A8, video::ECF_R8G8B8A8}) {
        Held<CImage> image(new CImage(format, core::dimension2d<s32>(2, 2)));
        MemoryWriteFile file;
        EXPECT_FALSE(writer.writeImage(&file, image.get(), 0)) << format;
        EXPECT_TRUE(file.Written.empty());
    }
    // A supported format with no columns is refused too, since there is nothing to encode.
    Held<CImage> empty(new CImage(video::ECF_R8G8B8, core::dimension2d<s32>(0, 3)));
    MemoryWriteFile file;
    EXPECT_FALSE(writer.writeImage(&file, empty.get(), 0));

    Held<CImage> image(imageWith(video::ECF_R8G8B8, 1, 1, {1, 2, 3}));
    EXPECT_FALSE(writer.writeImage(nullptr, image.get(), 0));
    EXPECT_FALSE(writer.writeImage(&file, nullptr, 0));
    // Any PNG is longer than 20 bytes: the signature and header chunk alone take 33.
    MemoryWriteFile full(20);
    EXPECT_FALSE(writer.writeImage(&full, image.get(), 0)) << "a short write is a failure";
}

TEST(PngWriter, EncoderNeedsPixels)
{
    const u8 pixel[4] = {1, 2, 3, 4};
    // This call is the control: the same buffer does encode, so the empty results below come from
    // the zero width, the zero height and the null pointer.
    EXPECT_FALSE(video::encodePng(pixel, 1, 1, true).empty());
    EXPECT_TRUE(video::encodePng(pixel, 0, 1, true).empty());
    EXPECT_TRUE(video::encodePng(pixel, 1, 0, false).empty());
    EXPECT_TRUE(video::encodePng(nullptr, 1, 1, false).empty());
}

TEST(PngWriter, NameTestTakesPngInAnyCaseAtTheEnd)
{
    // The dot is part of the match, so a bare "png" fails, and text after the extension fails too.
    const struct
    {
        const char* name;
        bool writable;
    } cases[] = {{"shot.png", true}, {"SHOT.PNG", true}, {"dir.x/shot.Png", true}, {"shot.png.old", false},
                 {"shot.bmp", false}, {"png", false}, {"", false}, {nullptr, false}};
    const video::CImageWriterPNG writer;
    for (const auto& c : cases)
        EXPECT_EQ(writer.isAWriteableFileExtension(c.name), c.writable) << (c.name ? c.name : "null");
}

} // namespace
