/*
 * Checks the BMP writer byte for byte against files built by hand, then by reading its output back
 * through the BMP loader. Images come from literal pixel bytes and are written to a file in
 * memory, whose collected bytes are compared with a 54-byte header plus padded rows. The memory
 * file can also stop at a chosen size, which drives the failure cases.
 */
#include "ImageFileFixtures.h"

#include "video/CImage.h"
#include "video/CImageLoaderBMP.h"
#include "video/CImageWriterBMP.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;
using namespace imagefile;
using video::CImage;

// A 14-byte file header and a 40-byte info header make the 54 bytes, which is both the offset of
// the pixels and the difference between file size and dataSize. The data is 24 bits per pixel and
// uncompressed, and dataSize must already count the row padding.
Bytes bmpHeader(u32 w, u32 h, u32 dataSize)
{
    ByteWriter b;
    b.text("BM").u32v(dataSize + 54).u32v(0).u32v(54);
    b.u32v(40).u32v(w).u32v(h).u16v(1).u16v(24).u32v(0).u32v(dataSize);
    b.u32v(0).u32v(0).u32v(0).u32v(0);
    return b.get();
}

// A failed write is reported but does not stop the test, so the caller still compares whatever
// bytes arrived.
Bytes written(video::IImage* image, u32 param = 0)
{
    MemoryWriteFile file;
    EXPECT_TRUE(video::CImageWriterBMP().writeImage(&file, image, param));
    return file.Written;
}

TEST(BmpWriter, WritesTwoByTwoA8R8G8B8AsSeventyBytes)
{
    // ARGB words 0xFF112233, 0x80445566 / 0x00778899, 0xFFAABBCC.
    Held<CImage> image(imageWith(video::ECF_A8R8G8B8, 2, 2,
                                 {0x33, 0x22, 0x11, 0xFF, 0x66, 0x55, 0x44, 0x80, //
                                  0x99, 0x88, 0x77, 0x00, 0xCC, 0xBB, 0xAA, 0xFF}));
    ByteWriter expected;
    // Two 3-byte pixels make 6 bytes, padded to 8 per row, so the data is 16 bytes and the file 54
    // + 16 = 70.
    expected.bytes(bmpHeader(2, 2, 16));
    expected.bytes({0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0}); // bottom row first, blue first
    expected.bytes({0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0});
    const Bytes out = written(image.get());
    EXPECT_EQ(out.size(), 70u);
    EXPECT_EQ(out, expected.get());
}

TEST(BmpWriter, RowsOfEachFormat)
{
    struct Case
    {
        const char* name;
        video::ECOLOR_FORMAT format;
        s32 width;
        Bytes pixels;
        Bytes row; // the file's one row, pad included
    };
    const Case cases[] = {
        // Memory red, green, blue become blue, green, red; 9 bytes pad to 12.
        {"R8G8B8", video::ECF_R8G8B8, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}},
        {"A1R5G5B5 blue first", video::ECF_A1R5G5B5, 2, wordBytes({0x7C00, 0x83E1}), {0, 0, 0xF8, 8, 0xF8, 0, 0, 0}},
        // Kept on purpose: this format's rows come out red first.
        {"R5G6B5 red first", video::ECF_R5G6B5, 2, wordBytes({0xF800, 0x07FF}), {0xF8, 0, 0, 0, 0xFC, 0xF8, 0, 0}},
    };
    // In the second case 0x83E1 holds green 31 and blue 1; shifted up by three bits they become
    // 0xF8 and 8. With one row per image, the row's size is also the header's data size.
    for (const Case& c : cases) {
        Held<CImage> image(imageWith(c.format, c.width, 1, c.pixels));
        ByteWriter expected;
        expected.bytes(bmpHeader(static_cast<u32>(c.width), 1, static_cast<u32>(c.row.size()))).bytes(c.row);
        EXPECT_EQ(written(image.get()), expected.get()) << c.name;
    }
}

TEST(BmpWriter, ParamHasNoEffect)
{
    Held<CImage> image(imageWith(video::ECF_R8G8B8, 1, 1, {1, 2, 3}));
    EXPECT_EQ(written(image.get(), 0), written(image.get(), 0xFFFFFFFF));
}

TEST(BmpWriter, RefusesFormatsWithoutARowConversionWithoutWriting)
{
    // The empty file shows that the format is checked before the header goes out.
    for (video::ECOLOR_FORMAT format : {video::ECF_A8, video::ECF_R8G8B8A8}) {
        Held<CImage> image(new CImage(format, core::dimension2d<s32>(2, 2)));
        MemoryWriteFile file;
        EXPECT_FALSE(video::CImageWriterBMP().writeImage(&file, image.get(), 0));
        EXPECT_TRUE(file.Written.empty());
    }
}

TEST(BmpWriter, ShortWritesAndMissingArgumentsGiveFalse)
{
    Held<CImage> image(imageWith(video::ECF_R8G8B8, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    const video::CImageWriterBMP writer;
    // The header ends at byte 54, the first row at 62 and the second at 70. The limits stop the
    // write at the start, at the end of the header or first row, and one byte short of each of the
    // three ends.
    for (size_t limit : {size_t(0), size_t(53), size_t(54), size_t(61), size_t(62), size_t(69)}) {
        MemoryWriteFile file(limit);
        EXPECT_FALSE(writer.writeImage(&file, image.get(), 0)) << limit;
    }
    MemoryWriteFile enough(70);
    EXPECT_TRUE(writer.writeImage(&enough, image.get(), 0));
    EXPECT_FALSE(writer.writeImage(nullptr, image.get(), 0));
    EXPECT_FALSE(writer.writeImage(&enough, nullptr, 0));
}

TEST(BmpWriter, LoaderReadsBackWhatWasWritten)
{
    const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    Held<CImage> image(imageWith(video::ECF_R8G8B8, 3, 2, pixels));
    const Bytes file = written(image.get());
    // Three pixels take 9 bytes and are padded to 12, so equal pixels mean the loader undid the
    // padding, the bottom-up row order and the blue-first byte order.
    Held<io::IReadFile> read(openBytes(file, "back.bmp"));
    Held<video::IImage> loaded(video::CImageLoaderBMP().loadImage(read.get()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getColorFormat(), video::ECF_R8G8B8);
    EXPECT_EQ(imageBytes(loaded.get()), pixels);
}

TEST(BmpWriter, NameTestIsTheLoaders)
{
    const video::CImageWriterBMP writer;
    EXPECT_TRUE(writer.isAWriteableFileExtension("shot.bmp"));
    // The extension counts even when it is not at the end, but mixed case does not match.
    EXPECT_TRUE(writer.isAWriteableFileExtension("SHOT.BMP.old"));
    EXPECT_FALSE(writer.isAWriteableFileExtension("shot.Bmp"));
    EXPECT_FALSE(writer.isAWriteableFileExtension("shot.png"));
    EXPECT_FALSE(writer.isAWriteableFileExtension(nullptr));
}

TEST(BmpWriter, FactoryMakesTheWriter)
{
    video::IImageWriter* writer = video::createImageWriterBMP();
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->isAWriteableFileExtension("a.bmp"));
    // The factory hands over the only reference, so the caller must drop it.
    EXPECT_EQ(writer->getReferenceCount(), 1);
    writer->drop();
}

} // namespace
