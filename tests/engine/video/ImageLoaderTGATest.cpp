/*
 * Loads TGA files built in memory and checks the format, size and bytes of the image, and also
 * what is refused and which error is logged. The plain load keeps 16-, 24- and 32-bit pictures in
 * matching formats, while loadImageOpt gives four bytes per pixel and takes only 24 and 32 bits.
 * The table cases cover raw and run-length data, both row orders, and files with an id field, a
 * colour map or a footer. The expected bytes start with the top row, whatever the order in the
 * file.
 */
#include "ImageFileFixtures.h"
#include "RecordingLogger.h"

#include "video/CImageLoaderTGA.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;
using namespace imagefile;
using video::ECOLOR_FORMAT;

struct TgaCase
{
    const char* name;
    TgaFile picture;
    ECOLOR_FORMAT format;
    s32 width;
    s32 height;
    Bytes pixels; // the image's bytes, top row first
};

// Puts 2 id bytes and 2 x 3 = 6 colour map bytes between the 18-byte header and the pixels, so the
// pixel data starts at byte 26.
TgaFile withIdAndColorMap(TgaFile s)
{
    s.id = {'h', 'i'};
    s.colorMapType = 1;
    s.colorMapLength = 2;
    s.colorMapEntrySize = 24;
    return s;
}

// Pixels are stored blue, green, red: the first one, 1, 2, 3, loads as 3, 2, 1.
const Bytes RGB_2X2 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

std::vector<TgaCase> tgaCases()
{
    // The low seven bits of a packet's first byte are its pixel count less one, and the top bit
    // marks a run of one repeated pixel. So 0x81 repeats a pixel twice, 0x01 is followed by two
    // separate pixels, and 0xFF asks for 128 where only three are left. Packets fill the rows in
    // file order, which is bottom row first unless the descriptor says otherwise.
    std::vector<TgaCase> cases = {
        {"Uncompressed24BottomUp", tga(2, 2, 2, 24, RGB_2X2), video::ECF_R8G8B8, 2, 2,
         {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
        // Descriptor bit 5: the first row in the file is the top row.
        {"Uncompressed24TopDown", tga(2, 2, 2, 24, RGB_2X2, 0x20), video::ECF_R8G8B8, 2, 2,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        // Red, green, blue, alpha in memory: what the GL upload takes.
        {"Uncompressed32RedFirst", tga(2, 2, 1, 32, {1, 2, 3, 4, 5, 6, 7, 8}), video::ECF_A8R8G8B8, 2, 1,
         {3, 2, 1, 4, 7, 6, 5, 8}},
        {"Uncompressed16WordsUnchanged", tga(2, 2, 2, 16, {0x00, 0x7C, 0x1F, 0x00, 0xFF, 0xFF, 0xE0, 0x03}),
         video::ECF_A1R5G5B5, 2, 2, wordBytes({0xFFFF, 0x03E0, 0x7C00, 0x001F})},
        // A run of two, a raw packet of one, then a run of 128 cut at the
        // picture's end; the id field and colour map are skipped.
        {"RunLength24WithIdAndColorMap",
         withIdAndColorMap(tga(10, 3, 2, 24, {0x81, 1, 2, 3, 0x00, 4, 5, 6, 0xFF, 7, 8, 9}, 0, true)),
         video::ECF_R8G8B8, 3, 2, {9, 8, 7, 9, 8, 7, 9, 8, 7, 3, 2, 1, 3, 2, 1, 6, 5, 4}},
        {"RunLength32TopDown", tga(10, 2, 1, 32, {0x01, 1, 2, 3, 4, 5, 6, 7, 8}, 0x20), video::ECF_A8R8G8B8, 2, 1,
         {3, 2, 1, 4, 7, 6, 5, 8}},
        {"RunLength16", tga(10, 3, 1, 16, {0x82, 0x00, 0x7C}), video::ECF_A1R5G5B5, 3, 1,
         wordBytes({0x7C00, 0x7C00, 0x7C00})},
    };
    // The 2.0 footer changes nothing in what is loaded.
    cases.push_back({"Uncompressed24WithFooter", tga(2, 2, 2, 24, RGB_2X2, 0, true), video::ECF_R8G8B8, 2, 2,
                     {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}});
    return cases;
}

class TgaLoading : public ::testing::TestWithParam<TgaCase>
{
};

TEST_P(TgaLoading, GivesItsFormatPixelsAndOrientation)
{
    const TgaCase& c = GetParam();
    const Bytes file = makeTga(c.picture);
    Held<io::IReadFile> read(openBytes(file, "case.tga"));
    Held<video::IImage> image(video::CImageLoaderTGA().loadImage(read.get()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getColorFormat(), c.format);
    EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(c.width, c.height));
    EXPECT_EQ(imageBytes(image.get()), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, TgaLoading, ::testing::ValuesIn(tgaCases()),
                         [](const ::testing::TestParamInfo<TgaCase>& info) { return info.param.name; });

TEST(TgaLoader, RefusesOtherTypesAndDepths)
{
    // Each entry has one thing wrong, either a type other than 2 and 10 or an unsupported depth.
    // Depths 15 and 33 lie next to supported ones, so rounding to whole bytes must not let them
    // in.
    const TgaFile refused[] = {tga(1, 1, 1, 24, {1, 2, 3}), tga(3, 1, 1, 8, {1}), tga(9, 1, 1, 24, {1, 2, 3}),
                               tga(2, 1, 1, 8, {1}), tga(10, 1, 1, 15, {0x80, 1, 2}), tga(2, 1, 1, 33, {1, 2, 3, 4})};
    for (const TgaFile& s : refused) {
        const Bytes file = makeTga(s);
        Held<io::IReadFile> read(openBytes(file));
        Held<video::IImage> image(video::CImageLoaderTGA().loadImage(read.get()));
        EXPECT_FALSE(image) << "type " << int(s.type) << " depth " << int(s.depth);
    }
}

// A refused file says why, under its name, so that the game can name the
// damaged picture and what is wrong with it.
TEST(TgaLoader, SaysWhyItRefusesAPicture)
{
    Bytes largest = makeTga(tga(2, 1, 1, 32, {1, 2, 3, 4}));
    // Bytes 12 to 15 of the header hold width and height, so both become 65535. Only four bytes of
    // pixels follow, and the expected message shows that the size is judged before the data is
    // read.
    std::fill(largest.begin() + 12, largest.begin() + 16, u8(0xFF));
    const Bytes whole = makeTga(tga(2, 8, 8, 24, Bytes(8 * 8 * 3, 7)));
    const struct
    {
        const char* name;
        Bytes file;
        const char* why;
    } cases[] = {
        {"header cut short", Bytes(whole.begin(), whole.begin() + 10), "TGA header cut short"},
        {"cut in half", Bytes(whole.begin(), whole.begin() + whole.size() / 2), "TGA pixel data cut short"},
        {"run-length data ending early", makeTga(tga(10, 4, 4, 24, {0x87, 1, 2, 3, 0x83, 1, 2})),
         "TGA pixel data cut short"},
        {"65535 pixels square", largest, "TGA picture over 4096 x 4096 pixels"},
        {"no pixels", makeTga(tga(2, 0, 2, 24, {1, 2, 3})), "TGA picture of no pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::AttachedLogger log;
        Held<io::IReadFile> read(openBytes(c.file, "data/2d/lock.tga"));
        EXPECT_FALSE(Held<video::IImage>(video::CImageLoaderTGA().loadImage(read.get())));
        // Exactly one line per refusal; stopping here also keeps the indexing below within range.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, c.why);
        EXPECT_EQ(log.lines()[0].hint, "data/2d/lock.tga");
        EXPECT_EQ(log.lines()[0].level, ELL_ERROR);
    }
}

TEST(TgaLoaderOpt, WidensTwentyFourBitsToRGBAndOpaqueAlpha)
{
    for (u8 type : {u8(2), u8(10)}) {
        // Both types describe the same picture; the run-length form holds it as two raw packets of
        // two pixels each.
        const Bytes data = type == 2 ? RGB_2X2 : Bytes{0x01, 1, 2, 3, 4, 5, 6, 0x01, 7, 8, 9, 10, 11, 12};
        const Bytes file = makeTga(tga(type, 2, 2, 24, data));
        Held<io::IReadFile> read(openBytes(file));
        Held<video::IImage> image(video::CImageLoaderTGA().loadImageOpt(read.get()));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getColorFormat(), video::ECF_R8G8B8A8);
        EXPECT_EQ(imageBytes(image.get()),
                  Bytes({9, 8, 7, 255, 12, 11, 10, 255, 3, 2, 1, 255, 6, 5, 4, 255}));
    }
}

// Each file word is byte-reversed, then rotated left by 8 bits: the file's
// blue, green, red, alpha end up as blue, alpha, red, green in memory.
TEST(TgaLoaderOpt, ReversesAndRotatesThirtyTwoBitWords)
{
    // The bytes 1, 2, 3, 4 form the word 0x04030201. Reversed it is 0x01020304, and rotated it is
    // 0x02030401, which lies in memory as 1, 4, 3, 2. The top-down flag keeps the two rows in file
    // order.
    const Bytes file = makeTga(tga(2, 1, 2, 32, {1, 2, 3, 4, 5, 6, 7, 8}, 0x20));
    Held<io::IReadFile> read(openBytes(file));
    Held<video::IImage> image(video::CImageLoaderTGA().loadImageOpt(read.get()));
    ASSERT_TRUE(image);
    EXPECT_EQ(imageBytes(image.get()), Bytes({1, 4, 3, 2, 5, 8, 7, 6}));
}

TEST(TgaLoaderOpt, RefusesSixteenBits)
{
    // The same depth loads through loadImage, so the refusal belongs to loadImageOpt alone.
    const Bytes file = makeTga(tga(2, 1, 1, 16, {0, 0x7C}));
    Held<io::IReadFile> read(openBytes(file));
    EXPECT_FALSE(Held<video::IImage>(video::CImageLoaderTGA().loadImageOpt(read.get())));
}

} // namespace
