/*
 * Pins down the behaviour of the software image class: how it is built and who owns its memory,
 * how pixels are packed and read back, and how copying, scaling and drawing treat each format. The
 * tests work on images of a few pixels and compare whole buffers, so a stray write shows up as
 * well as a wrong value. Support for formats is uneven between operations, and an unsupported
 * combination leaves the target unchanged instead of failing. Rectangles leave out their right and
 * bottom edges, and lines leave out their end point.
 */
#include "video/CImage.h"

#include "core/vuzAlloc.h"
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

using vuz::s32;
using vuz::u16;
using vuz::u32;
using vuz::u8;
using vuz::core::dimension2d;
using vuz::core::position2d;
using vuz::core::rect;
using namespace vuz::video;
using imagetest::bytes;
using imagetest::setWord;
using imagetest::setWords;
using imagetest::word;
using imagetest::words;

typedef std::vector<u8> Bytes;
// One entry per pixel in row order, whatever the pixel's size, so a 16-bit pixel fills only the
// low half of its entry.
typedef std::vector<u32> Words;

::testing::AssertionResult sameColor(const SColor& actual, const SColor& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // The message spells out the four channels, which would otherwise be hard to recover from a
    // failed comparison.
    return ::testing::AssertionFailure()
           << "got (a, r, g, b) = (" << actual.getAlpha() << ", " << actual.getRed() << ", " << actual.getGreen()
           << ", " << actual.getBlue() << "), expected (" << expected.getAlpha() << ", " << expected.getRed() << ", "
           << expected.getGreen() << ", " << expected.getBlue() << ")";
}

// ---------------------------------------------------------------- construction

TEST(Image, FormatDecidesDepthPitchAndMasks)
{
    struct Case
    {
        // A plain integer, so that the table can also hold 6 and -1, which are no known formats.
        s32 format;
        u32 bits;
        u32 red, green, blue, alpha;
    };
    const Case cases[] = {
        {ECF_A1R5G5B5, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
        {ECF_R5G6B5, 16, 0xF800, 0x7E0, 0x1F, 0},
        {ECF_R8G8B8, 24, 0xFF0000, 0xFF00, 0xFF, 0},
        {ECF_A8R8G8B8, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
        {ECF_R8G8B8A8, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF},
        {ECF_A8, 8, 0, 0, 0, 0xFF},
        {6, 0, 0, 0, 0, 0},
        {-1, 0, 0, 0, 0, 0},
    };
    // Rows are packed without padding. For 3 x 5 pixels at 24 bits the pitch is 9 bytes and the
    // data 45 bytes. An unknown format has 0 bits, so its pitch and byte size are 0, yet it still
    // counts 15 pixels.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format);
        const ECOLOR_FORMAT format = static_cast<ECOLOR_FORMAT>(c.format);
        CImage image(format, dimension2d<s32>(3, 5));
        EXPECT_EQ(CImage::getBitsPerPixelFromFormat(format), c.bits);
        EXPECT_EQ(image.getColorFormat(), format);
        EXPECT_EQ(image.getDimension(), dimension2d<s32>(3, 5));
        EXPECT_EQ(image.getBitsPerPixel(), c.bits);
        EXPECT_EQ(image.getBytesPerPixel(), c.bits / 8);
        EXPECT_EQ(image.getPitch(), 3 * c.bits / 8);
        EXPECT_EQ(image.getImageDataSizeInBytes(), 15 * c.bits / 8);
        EXPECT_EQ(image.getImageDataSizeInPixels(), 15u);
        EXPECT_EQ(image.getRedMask(), c.red);
        EXPECT_EQ(image.getGreenMask(), c.green);
        EXPECT_EQ(image.getBlueMask(), c.blue);
        EXPECT_EQ(image.getAlphaMask(), c.alpha);
        if (c.bits) {
            ASSERT_NE(image.lock(), nullptr);
            EXPECT_EQ(bytes(image), Bytes(15 * c.bits / 8, 0)); // zero-filled
        } else {
            EXPECT_EQ(image.lock(), nullptr); // nothing to hold
        }
    }
}

TEST(Image, BadSizesGiveAnImageWithoutData)
{
    // Two negative sides have a positive product, so each side has to be checked by itself. 100000
    // x 100000 pixels of 4 bytes need 40,000,000,000 bytes, more than a 32-bit size can hold.
    const dimension2d<s32> sizes[] = {{0, 0}, {-2, 5}, {5, -2}, {INT_MIN, INT_MIN}, {100000, 100000}};
    for (const dimension2d<s32>& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.Width << " x " << size.Height);
        CImage image(ECF_A8R8G8B8, size);
        EXPECT_GE(image.getDimension().Width, 0);
        EXPECT_GE(image.getDimension().Height, 0);
        EXPECT_EQ(image.getImageDataSizeInBytes(), 0u);
        EXPECT_EQ(image.getImageDataSizeInPixels(), 0u);
        EXPECT_EQ(image.lock(), nullptr);

        // Every operation copes with the missing data.
        EXPECT_TRUE(sameColor(image.getPixel(0, 0), SColor(0, 0, 0, 0)));
        image.setPixel(0, 0, SColor(255, 255, 255, 255));
        image.fill(SColor(255, 255, 255, 255));
        image.drawRectangle(rect<s32>(0, 0, 10, 10), SColor(255, 1, 2, 3));
        image.drawLine(position2d<s32>(0, 0), position2d<s32>(10, 10), SColor(255, 1, 2, 3));
        u32 target[4] = {1, 2, 3, 4};
        image.copyToScaling(target, 2, 2, ECF_A8R8G8B8, 0);
        EXPECT_EQ(target[0], 1u);
        // The image without data serves first as source and then as target. The valid image must
        // still be all zero after both.
        CImage other(ECF_A8R8G8B8, dimension2d<s32>(2, 2));
        image.copyToScaling(&other);
        image.copyToScalingBoxFilter(&other, 0);
        image.copyTo(&other, position2d<s32>(0, 0));
        other.copyTo(&image, position2d<s32>(0, 0));
        other.copyToScalingBoxFilter(&image, 0);
        EXPECT_EQ(words(other), Words(4, 0));
    }
}

TEST(Image, AdoptedBlockIsUsedInPlaceAndFreedWhenAsked)
{
    // Obtained from VuzAlloc because the image will free it. The first flag passed below makes the
    // image use the block in place, and the second hands over ownership.
    u8* block = static_cast<u8*>(VuzAlloc(2 * 2 * 4, vuz::EMH_DEFAULT));
    block[0] = 0x33;
    {
        CImage image(ECF_A8R8G8B8, dimension2d<s32>(2, 2), block, true, true);
        EXPECT_EQ(image.lock(), block);
        EXPECT_EQ(word(image, 0, 0), 0x33u);
    } // the image frees the block; a sanitizer build would catch a double free below otherwise

    // This array lives on the stack, so the last argument must be false or the image would free
    // memory that was never allocated.
    u8 caller[2 * 2 * 2] = {0x01, 0x80};
    {
        CImage image(ECF_A1R5G5B5, dimension2d<s32>(2, 2), caller, true, false);
        EXPECT_EQ(image.lock(), caller);
        // At 2 bytes per pixel, pixel (1, 0) covers bytes 2 and 3 of the array, and opaque white
        // is 0xFFFF.
        image.setPixel(1, 0, SColor(255, 255, 255, 255));
    }
    EXPECT_EQ(caller[2], 0xFF); // written in place, left to the caller
}

TEST(Image, CopiedBlockIsIndependentOfTheCallers)
{
    // With the first flag false the image takes a copy, so the change to the array below must not
    // reach it.
    u8 caller[2 * 1 * 3] = {1, 2, 3, 4, 5, 6};
    CImage image(ECF_R8G8B8, dimension2d<s32>(2, 1), caller, false, false);
    EXPECT_NE(image.lock(), static_cast<void*>(caller));
    caller[0] = 99;
    EXPECT_EQ(bytes(image), (Bytes{1, 2, 3, 4, 5, 6}));

    // A null block gives the image its own zeroed memory, even though the flag asks for use in
    // place.
    CImage fromNull(ECF_R8G8B8, dimension2d<s32>(2, 1), nullptr, true, false);
    ASSERT_NE(fromNull.lock(), nullptr);
    EXPECT_EQ(bytes(fromNull), Bytes(6, 0));
}

TEST(Image, ConvertingConstructorCopiesThroughTheBlitter)
{
    CImage source(ECF_A1R5G5B5, dimension2d<s32>(2, 1));
    // 0x7C00 is full red with the alpha bit clear, hence alpha 0. 0xC3E0 has the alpha bit set,
    // red 16, green 31 and blue 0. Red widens to 16 x 8 + 16 / 4 = 132, which is 0x84.
    setWords(source, {0x7C00, 0xC3E0});
    CImage converted(ECF_A8R8G8B8, &source);
    EXPECT_EQ(converted.getDimension(), dimension2d<s32>(2, 1));
    EXPECT_EQ(words(converted), (Words{0x00FF0000, 0xFF84FF00}));

    // The blitter has no 24-to-R5G6B5 copy: the new image stays zero.
    CImage rgb(ECF_R8G8B8, dimension2d<s32>(2, 2));
    // Filled with ones so that any copied pixel would show against the zeros expected below.
    imagetest::fillBytes(rgb, 0xFF);
    CImage unconverted(ECF_R5G6B5, &rgb);
    EXPECT_EQ(unconverted.getDimension(), dimension2d<s32>(2, 2));
    EXPECT_EQ(words(unconverted), Words(4, 0));

    // A null source gives a 0 x 0 image, but the requested format is kept.
    CImage fromNull(ECF_R5G6B5, static_cast<IImage*>(nullptr));
    EXPECT_EQ(fromNull.getDimension(), dimension2d<s32>(0, 0));
    EXPECT_EQ(fromNull.getColorFormat(), ECF_R5G6B5);
    EXPECT_EQ(fromNull.lock(), nullptr);
}

TEST(Image, RectangleConstructorCopiesPartOfAnotherImage)
{
    CImage source(ECF_A8R8G8B8, dimension2d<s32>(3, 3));
    // The values count the pixels row by row, so a copied value tells where it came from: 5 is the
    // centre, at (1, 1).
    setWords(source, {1, 2, 3, 4, 5, 6, 7, 8, 9});

    CImage part(&source, position2d<s32>(1, 1), dimension2d<s32>(2, 2));
    EXPECT_EQ(part.getColorFormat(), ECF_A8R8G8B8);
    EXPECT_EQ(words(part), (Words{5, 6, 8, 9}));

    // Only the part inside the source is copied; the rest stays zero.
    CImage overhang(&source, position2d<s32>(2, 2), dimension2d<s32>(2, 2));
    EXPECT_EQ(words(overhang), (Words{9, 0, 0, 0}));
    // Column -1 lies outside the source, so the first pixel stays zero and source pixel (0, 0)
    // lands in the second column.
    CImage before(&source, position2d<s32>(-1, 0), dimension2d<s32>(2, 1));
    EXPECT_EQ(words(before), (Words{0, 1}));

    CImage fromNull(nullptr, position2d<s32>(0, 0), dimension2d<s32>(2, 2));
    EXPECT_EQ(fromNull.getDimension(), dimension2d<s32>(0, 0));
    EXPECT_EQ(fromNull.lock(), nullptr);
}

TEST(Image, ReferenceCounted)
{
    // Made with new because the last drop deletes the object. grab raises the count to 2, so the
    // first drop returns false and the second returns true, after which the pointer must not be
    // used.
    CImage* image = new CImage(ECF_A8, dimension2d<s32>(1, 1));
    IImage* asInterface = image;
    EXPECT_EQ(asInterface->getReferenceCount(), 1);
    asInterface->grab();
    EXPECT_FALSE(asInterface->drop());
    EXPECT_TRUE(asInterface->drop());
}

// ---------------------------------------------------------------- pixels

struct PixelCase
{
    ECOLOR_FORMAT format;
    // The pixel as one number with its lowest byte first in memory. For R8G8B8, 0x030201 therefore
    // means the bytes 1, 2, 3, which are red, green and blue.
    u32 raw;
    SColor color; // (a, r, g, b)
};

// 0x9201 splits into alpha 1, red 4, green 16 and blue 1, which widen to 33, 132 and 8. 0xAD49
// holds red 21, green 42 and blue 9. R5G6B5 only shifts them, to 21 x 8 = 168, 42 x 4 = 168 and 9
// x 8 = 72, and its alpha reads as 255. R8G8B8A8 is not supported here and reads as zero.
const PixelCase ReadCases[] = {
    {ECF_A1R5G5B5, 0xFFFF, SColor(255, 255, 255, 255)},
    {ECF_A1R5G5B5, 0x7C00, SColor(0, 255, 0, 0)},
    {ECF_A1R5G5B5, 0x9201, SColor(255, 33, 132, 8)}, // f x 8 + f / 4
    {ECF_R5G6B5, 0xFFFF, SColor(255, 248, 252, 248)}, // low bits not filled
    {ECF_R5G6B5, 0xAD49, SColor(255, 168, 168, 72)},
    {ECF_R8G8B8, 0x030201, SColor(255, 1, 2, 3)},
    {ECF_A8R8G8B8, 0x80112233, SColor(0x80, 0x11, 0x22, 0x33)},
    {ECF_R8G8B8A8, 0xFFFFFFFF, SColor(0, 0, 0, 0)},
    {ECF_A8, 0x7F, SColor(0x7F, 0, 0, 0)},
};

TEST(ImagePixels, GetPixelExpandsEachFormat)
{
    for (const PixelCase& c : ReadCases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " raw " << std::hex << c.raw);
        CImage image(c.format, dimension2d<s32>(2, 2));
        setWord(image, 1, 1, c.raw);
        EXPECT_TRUE(sameColor(image.getPixel(1, 1), c.color));
        // The untouched neighbour is really compared only for A8R8G8B8. In other formats a zero
        // word need not read as all zeros; R5G6B5, for one, gives alpha 255.
        EXPECT_TRUE(sameColor(image.getPixel(0, 1), SColor(0, 0, 0, 0)) || c.format != ECF_A8R8G8B8);
    }
}

TEST(ImagePixels, GetPixelOutsideReadsZero)
{
    CImage image(ECF_A8R8G8B8, dimension2d<s32>(2, 3));
    imagetest::fillBytes(image, 0xFF);
    EXPECT_TRUE(sameColor(image.getPixel(1, 2), SColor(255, 255, 255, 255)));
    // Coordinates are unsigned, so 0xFFFFFFFF is what -1 turns into. (2, 0) is just past the row's
    // end and must not run on into pixel (0, 1).
    for (const auto& at : {std::make_pair(2u, 0u), std::make_pair(0u, 3u), std::make_pair(0xFFFFFFFFu, 0u)})
        EXPECT_TRUE(sameColor(image.getPixel(at.first, at.second), SColor(0, 0, 0, 0)));
}

// Here raw is the word expected after the write. The low bits of each channel are cut off: 255,
// 128 and 8 become 31, 16 and 1 in A1R5G5B5, which with the alpha bit make 0xFE01. In R5G6B5 green
// keeps six bits, so 128 becomes 32 and the word is 0xFC01.
const PixelCase WriteCases[] = {
    {ECF_A1R5G5B5, 0xFE01, SColor(255, 255, 128, 8)},
    {ECF_A1R5G5B5, 0x8000, SColor(1, 0, 0, 0)}, // any alpha sets the bit
    {ECF_A1R5G5B5, 0x7FFF, SColor(0, 255, 255, 255)},
    {ECF_R5G6B5, 0xFC01, SColor(0, 255, 128, 8)},
    {ECF_R8G8B8, 0x030201, SColor(0, 1, 2, 3)},
    {ECF_A8R8G8B8, 0x80112233, SColor(0x80, 0x11, 0x22, 0x33)},
    {ECF_R8G8B8A8, 0x5A5A5A5A, SColor(0x80, 0x11, 0x22, 0x33)}, // not written
    {ECF_A8, 0x7F, SColor(0x7F, 1, 2, 3)},
};

TEST(ImagePixels, SetPixelPacksEachFormat)
{
    for (const PixelCase& c : WriteCases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " expected " << std::hex << c.raw);
        CImage image(c.format, dimension2d<s32>(2, 2));
        // A background that is not zero shows both writes that spill over and formats that are not
        // written at all.
        imagetest::fillBytes(image, 0x5A);
        image.setPixel(1, 0, c.color);
        EXPECT_EQ(word(image, 1, 0), c.raw);
        // These two pixels lie directly before and after the written one in memory, and both still
        // hold the background.
        EXPECT_EQ(word(image, 0, 0), word(image, 0, 1)); // neighbours untouched
    }
}

TEST(ImagePixels, SetPixelOutsideIsIgnored)
{
    CImage image(ECF_A8R8G8B8, dimension2d<s32>(2, 2));
    for (const auto& at : {std::make_pair(2u, 0u), std::make_pair(0u, 2u), std::make_pair(0xFFFFFFFFu, 1u)})
        image.setPixel(at.first, at.second, SColor(255, 255, 255, 255));
    EXPECT_EQ(words(image), Words(4, 0));
}

TEST(ImagePixels, FillWritesWholeWordsOnly)
{
    // Filling goes by 32-bit words. Three 16-bit pixels take 6 bytes, which hold one whole word,
    // so two pixels are set. A single 16-bit pixel holds no whole word and stays zero.
    CImage odd(ECF_A1R5G5B5, dimension2d<s32>(3, 1));
    odd.fill(SColor(255, 255, 0, 0));
    EXPECT_EQ(words(odd), (Words{0xFC00, 0xFC00, 0})); // the last pixel is not in a whole word

    CImage one(ECF_A1R5G5B5, dimension2d<s32>(1, 1));
    one.fill(SColor(255, 255, 0, 0));
    EXPECT_EQ(words(one), (Words{0}));

    CImage r565(ECF_R5G6B5, dimension2d<s32>(2, 2));
    r565.fill(SColor(0, 0, 255, 0));
    EXPECT_EQ(words(r565), Words(4, 0x07E0));

    CImage argb(ECF_A8R8G8B8, dimension2d<s32>(3, 1));
    argb.fill(SColor(0x80, 0x11, 0x22, 0x33));
    EXPECT_EQ(words(argb), Words(3, 0x80112233));

    // These formats are left as they were, even the 32-bit R8G8B8A8, whose size alone would allow
    // whole words.
    for (ECOLOR_FORMAT unfilled : {ECF_R8G8B8, ECF_R8G8B8A8, ECF_A8}) {
        CImage image(unfilled, dimension2d<s32>(4, 4));
        image.fill(SColor(255, 255, 255, 255));
        EXPECT_EQ(bytes(image), Bytes(image.getImageDataSizeInBytes(), 0)) << "format " << unfilled;
    }
}

// ---------------------------------------------------------------- copies

TEST(ImageCopies, CopyToPlacesTheWholeImageOrARectangle)
{
    CImage source(ECF_A8R8G8B8, dimension2d<s32>(2, 2));
    setWords(source, {1, 2, 3, 4});
    CImage target(ECF_A8R8G8B8, dimension2d<s32>(3, 3));

    // At y = -1 the source's top row falls above the target, and only its bottom row, 3 and 4,
    // lands in row 0 from column 1. The later copies add to this result.
    source.copyTo(&target, position2d<s32>(1, -1));
    EXPECT_EQ(words(target), (Words{0, 3, 4, 0, 0, 0, 0, 0, 0}));

    // The clip ends before row 2, so of the two source rows placed at y = 1 only the first is
    // copied.
    const rect<s32> clip(0, 0, 3, 2);
    source.copyTo(&target, position2d<s32>(0, 1), rect<s32>(0, 0, 2, 2), &clip);
    EXPECT_EQ(words(target), (Words{0, 3, 4, 1, 2, 0, 0, 0, 0}));
    source.copyTo(&target, position2d<s32>(2, 2), rect<s32>(1, 0, 2, 1), nullptr);
    EXPECT_EQ(words(target), (Words{0, 3, 4, 1, 2, 0, 0, 0, 2}));

    source.copyTo(nullptr, position2d<s32>(0, 0));
}

TEST(ImageCopies, CopyWithAlphaBlendsByTheSourceAlphaForWhite)
{
    CImage source(ECF_A8R8G8B8, dimension2d<s32>(1, 1));
    // Black at alpha 128 over white leaves 0x7E, or 126, in each colour channel, a little under
    // half of 255. The target's alpha byte ends up 0.
    setWords(source, {0x80000000});
    CImage target(ECF_A8R8G8B8, dimension2d<s32>(1, 1));
    setWords(target, {0xFFFFFFFF});
    source.copyToWithAlpha(&target, position2d<s32>(0, 0), rect<s32>(0, 0, 1, 1), SColor(255, 255, 255, 255),
                           nullptr);
    EXPECT_EQ(word(target, 0, 0), 0x007E7E7Eu);
}

TEST(ImageCopies, CopyWithAlphaModulatesByOtherColours)
{
    CImage source(ECF_A8R8G8B8, dimension2d<s32>(1, 1));
    setWords(source, {0xFFFFFFFF});
    CImage target(ECF_A8R8G8B8, dimension2d<s32>(1, 1));
    setWords(target, {0xFF0000FF});
    // The white source is tinted to pure red. The blend then keeps red at 0xFD, just short of
    // full, removes the target's blue and clears its alpha.
    source.copyToWithAlpha(&target, position2d<s32>(0, 0), rect<s32>(0, 0, 1, 1), SColor(255, 255, 0, 0), nullptr);
    EXPECT_EQ(word(target, 0, 0), 0x00FD0000u); // red modulation, blended at alpha 254

    // A 16-bit target takes the colour's own word, red and blue exchanged: red tints blue.
    CImage source16(ECF_A1R5G5B5, dimension2d<s32>(1, 1));
    setWords(source16, {0xFFFF});
    // Starts at zero, so the result shows the tint alone: 0x801E is the alpha bit and blue 30 out
    // of 31.
    CImage target16(ECF_A1R5G5B5, dimension2d<s32>(1, 1));
    source16.copyToWithAlpha(&target16, position2d<s32>(0, 0), rect<s32>(0, 0, 1, 1), SColor(255, 255, 0, 0),
                             nullptr);
    EXPECT_EQ(word(target16, 0, 0), 0x801Eu);

    // The clip rectangle is honoured.
    setWords(target, {0xFF0000FF});
    // The clip starts at column 1, outside the one-pixel target, so nothing may change.
    const rect<s32> clip(1, 0, 2, 1);
    source.copyToWithAlpha(&target, position2d<s32>(0, 0), rect<s32>(0, 0, 1, 1), SColor(255, 255, 0, 0), &clip);
    EXPECT_EQ(word(target, 0, 0), 0xFF0000FFu);

    source.copyToWithAlpha(nullptr, position2d<s32>(0, 0), rect<s32>(0, 0, 1, 1), SColor(1, 2, 3, 4), nullptr);
}

// ---------------------------------------------------------------- scaling

Words pattern4x4()
{
    // The low byte of each pixel is its index y x 4 + x, so a sampled value names its source: 0x0A
    // is 10, the pixel at (2, 2).
    Words w;
    for (u32 i = 0; i < 16; ++i)
        w.push_back(0xFF000000u | i);
    return w;
}

TEST(ImageScaling, NearestSamplingPicksEveryOtherPixelWhenHalving)
{
    CImage image(ECF_A8R8G8B8, dimension2d<s32>(4, 4));
    setWords(image, pattern4x4());
    u32 target[4] = {};
    image.copyToScaling(target, 2, 2, ECF_A8R8G8B8, 0);
    // Source pixels (0,0), (2,0), (0,2), (2,2).
    EXPECT_EQ(Words(target, target + 4), (Words{0xFF000000, 0xFF000002, 0xFF000008, 0xFF00000A}));
}

TEST(ImageScaling, NearestSamplingConvertsTheFormat)
{
    CImage image(ECF_A1R5G5B5, dimension2d<s32>(2, 1));
    setWords(image, {0x7C00, 0x801F});
    // Room for 4 x 2 pixels of 3 bytes and one guard byte that must survive. Pitch 0 stands for
    // tightly packed rows of 12 bytes.
    Bytes target(4 * 2 * 3 + 1, 0xAA);
    image.copyToScaling(target.data(), 4, 2, ECF_R8G8B8, 0);
    // The 5-bit value 31 becomes 31 x 8 = 0xF8, without filling the low bits. Each source pixel
    // appears twice across, and the single source row twice down.
    const Bytes red = {0, 0, 0xF8}, blue = {0xF8, 0, 0}; // blue first
    Bytes expected;
    for (int row = 0; row < 2; ++row)
        for (const Bytes* p : {&red, &red, &blue, &blue})
            expected.insert(expected.end(), p->begin(), p->end());
    expected.push_back(0xAA);
    EXPECT_EQ(target, expected);
}

TEST(ImageScaling, NearestSamplingAdvancesRowsByTheGivenPitch)
{
    CImage image(ECF_A8R8G8B8, dimension2d<s32>(1, 1));
    setWords(image, {0x11223344});
    // One full pitch of 12 bytes and a last row of 2 x 4 = 8 bytes. Pixels go to offsets 0, 4, 12
    // and 16; the scaling path leaves the gap at 8 to 11 untouched, unlike the same-size copy in
    // the next test.
    Bytes target(12 + 8, 0xAA);
    image.copyToScaling(target.data(), 2, 2, ECF_A8R8G8B8, 12);
    Bytes expected(20, 0xAA);
    for (size_t at : {0u, 4u, 12u, 16u})
        std::memcpy(&expected[at], "\x44\x33\x22\x11", 4);
    EXPECT_EQ(target, expected);
}

TEST(ImageScaling, SameSizeAndFormatCopiesRowsAndZeroesTheRestOfAWiderPitch)
{
    CImage image(ECF_A1R5G5B5, dimension2d<s32>(2, 2));
    setWords(image, {0x1111, 0x2222, 0x3333, 0x4444});

    Bytes same(8 + 1, 0xAA);
    image.copyToScaling(same.data(), 2, 2, ECF_A1R5G5B5, 0);
    EXPECT_EQ(same, (Bytes{0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x44, 0x44, 0xAA}));

    // A row has 4 bytes of pixels in a pitch of 6. The two spare bytes are zeroed after both rows,
    // and the guard byte behind them is kept.
    Bytes wide(12 + 1, 0xAA);
    image.copyToScaling(wide.data(), 2, 2, ECF_A1R5G5B5, 6);
    EXPECT_EQ(wide, (Bytes{0x11, 0x11, 0x22, 0x22, 0, 0, 0x33, 0x33, 0x44, 0x44, 0, 0, 0xAA}));

    // A pitch narrower than a row cuts each row instead of running into the next.
    Bytes narrow(4 + 1, 0xAA);
    image.copyToScaling(narrow.data(), 2, 2, ECF_A1R5G5B5, 2);
    EXPECT_EQ(narrow, (Bytes{0x11, 0x11, 0x33, 0x33, 0xAA}));
}

TEST(ImageScaling, NothingIsWrittenForBadTargetsOrUnsupportedFormats)
{
    CImage image(ECF_A8R8G8B8, dimension2d<s32>(2, 2));
    setWords(image, {1, 2, 3, 4});
    Bytes target(32, 0xAA);
    image.copyToScaling(target.data(), 0, 2, ECF_A8R8G8B8, 0);
    image.copyToScaling(target.data(), 2, 0, ECF_A8R8G8B8, 0);
    image.copyToScaling(target.data(), -2, 2, ECF_A8R8G8B8, 0);
    image.copyToScaling(target.data(), 2, -2, ECF_A8R8G8B8, 0);
    // A size other than 2 x 2 forces the scaling path, which cannot write A8. Further down an
    // R8G8B8A8 source is refused in the same way.
    image.copyToScaling(target.data(), 3, 3, ECF_A8, 0);
    image.copyToScaling(nullptr, 2, 2, ECF_A8R8G8B8, 0);
    EXPECT_EQ(target, Bytes(32, 0xAA));

    CImage rgba(ECF_R8G8B8A8, dimension2d<s32>(2, 2));
    rgba.copyToScaling(target.data(), 3, 1, ECF_A8R8G8B8, 0);
    EXPECT_EQ(target, Bytes(32, 0xAA));
}

TEST(ImageScaling, IntoAnImageCopiesAtTheSameSizeAndScalesOtherwise)
{
    CImage image(ECF_A1R5G5B5, dimension2d<s32>(2, 1));
    setWords(image, {0x7C00, 0x801F});

    CImage sameSize(ECF_A8R8G8B8, dimension2d<s32>(2, 1));
    image.copyToScaling(&sameSize);
    EXPECT_EQ(words(sameSize), (Words{0x00FF0000, 0xFF0000FF}));

    // Same size goes through the blitter, which has no 16-to-R5G6B5 copy.
    CImage noCopy(ECF_R5G6B5, dimension2d<s32>(2, 1));
    image.copyToScaling(&noCopy);
    EXPECT_EQ(words(noCopy), (Words{0, 0}));

    // The pair of formats that fails at the same size works here, because a different size is
    // handled by the sampler: 0x7C00 becomes 0xF800 and each pixel is doubled.
    CImage larger(ECF_R5G6B5, dimension2d<s32>(4, 1));
    image.copyToScaling(&larger);
    EXPECT_EQ(words(larger), (Words{0xF800, 0xF800, 0x001F, 0x001F}));

    image.copyToScaling(static_cast<IImage*>(nullptr));
}

TEST(ImageScaling, BoxFilterAveragesPowerOfTwoBoxes)
{
    CImage image(ECF_A8R8G8B8, dimension2d<s32>(4, 4));
    const u32 reds[4] = {10, 20, 30, 40};
    for (u32 y = 0; y < 4; ++y) {
        for (u32 x = 0; x < 4; ++x) {
            const bool right = x >= 2, bottom = y >= 2;
            // Each 2 x 2 quarter feeds one target pixel. The top left has reds 10, 20, 30 and 40,
            // whose average is 25; the right half has one colour and the bottom left is all zero.
            image.setPixel(x, y,
                           right ? SColor(200, 50, 60, 70)
                                 : (bottom ? SColor(0, 0, 0, 0) : SColor(255, reds[(y % 2) * 2 + x % 2], 0, 100)));
        }
    }
    CImage target(ECF_A8R8G8B8, dimension2d<s32>(2, 2));
    image.copyToScalingBoxFilter(&target, 0);
    EXPECT_TRUE(sameColor(target.getPixel(0, 0), SColor(255, 25, 0, 100)));
    EXPECT_TRUE(sameColor(target.getPixel(1, 0), SColor(200, 50, 60, 70)));
    EXPECT_TRUE(sameColor(target.getPixel(0, 1), SColor(0, 0, 0, 0)));

    // The bias is added, then each channel clamped to 0..255.
    image.copyToScalingBoxFilter(&target, 10);
    EXPECT_TRUE(sameColor(target.getPixel(0, 0), SColor(255, 35, 10, 110)));
    image.copyToScalingBoxFilter(&target, -30);
    EXPECT_TRUE(sameColor(target.getPixel(0, 0), SColor(225, 0, 0, 70)));
}

TEST(ImageScaling, BoxFilterOverOtherAreasComesOutBrighter)
{
    // All nine pixels fall into one box, but their sum is divided by 8. 9 x 100 = 900 gives 112,
    // and 9 x 255 = 2295 gives 286, which must be held at 255 and not wrap round.
    CImage image(ECF_A8R8G8B8, dimension2d<s32>(3, 3));
    image.fill(SColor(100, 100, 100, 100));
    CImage target(ECF_A8R8G8B8, dimension2d<s32>(1, 1));
    image.copyToScalingBoxFilter(&target, 0);
    EXPECT_TRUE(sameColor(target.getPixel(0, 0), SColor(112, 112, 112, 112))); // 900 >> 3

    image.fill(SColor(255, 255, 255, 255));
    image.copyToScalingBoxFilter(&target, 0);
    EXPECT_TRUE(sameColor(target.getPixel(0, 0), SColor(255, 255, 255, 255))); // 286 clamped
}

TEST(ImageScaling, BoxFilterUpscalingRepeatsPixels)
{
    CImage image(ECF_A8R8G8B8, dimension2d<s32>(2, 2));
    setWords(image, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    // Each target pixel covers less than one source pixel, so a single one is taken. Columns 0, 1
    // and 2 map to 0 x 2 / 3, 1 x 2 / 3 and 2 x 2 / 3, that is 0, 0 and 1, and rows do the same.
    CImage target(ECF_A8R8G8B8, dimension2d<s32>(3, 3));
    image.copyToScalingBoxFilter(&target, 0);
    EXPECT_EQ(words(target), (Words{0xFF000001, 0xFF000001, 0xFF000002, 0xFF000001, 0xFF000001, 0xFF000002,
                                    0xFF000003, 0xFF000003, 0xFF000004}));

    CImage empty(ECF_A8R8G8B8, dimension2d<s32>(0, 0));
    image.copyToScalingBoxFilter(&empty, 0);
    image.copyToScalingBoxFilter(nullptr, 0);
}

// ---------------------------------------------------------------- drawing

TEST(ImageDrawing, RectangleFillsOrBlendsTheClippedArea)
{
    CImage image(ECF_A8R8G8B8, dimension2d<s32>(3, 3));
    // The bottom edge of 5 is cut to the image height of 3, leaving a 2 x 2 block in the lower
    // right corner.
    image.drawRectangle(rect<s32>(1, 1, 3, 5), SColor(255, 255, 0, 0));
    const u32 R = 0xFFFF0000;
    EXPECT_EQ(words(image), (Words{0, 0, 0, 0, R, R, 0, R, R}));

    image.fill(SColor(255, 255, 255, 255));
    // Only pixel (0, 0) is left after clipping. Alpha below 255 blends instead of overwriting,
    // with the same 0x7E result as the alpha copy of black over white.
    image.drawRectangle(rect<s32>(-1, -1, 1, 1), SColor(128, 0, 0, 0));
    EXPECT_EQ(word(image, 0, 0), 0x007E7E7Eu);
    EXPECT_EQ(word(image, 1, 0), 0xFFFFFFFFu);

    CImage image16(ECF_A1R5G5B5, dimension2d<s32>(3, 1));
    image16.drawRectangle(rect<s32>(-5, 0, 2, 1), SColor(255, 255, 0, 0));
    EXPECT_EQ(words(image16), (Words{0xFC00, 0xFC00, 0}));

    // R8G8B8 is not drawn to, so the image stays zero.
    CImage rgb(ECF_R8G8B8, dimension2d<s32>(2, 2));
    rgb.drawRectangle(rect<s32>(0, 0, 2, 2), SColor(255, 255, 255, 255));
    EXPECT_EQ(bytes(rgb), Bytes(12, 0));
}

struct LineCase
{
    const char* name;
    position2d<s32> from;
    position2d<s32> to;
    // Column and row of each pixel expected to be set; an empty list means that the line draws
    // nothing.
    std::vector<std::pair<s32, s32>> pixels;
};

// The minor coordinate goes to the nearest pixel, with halves going down. The shallow line has
// heights 0, 0.5, 1 and 1.5, drawn in rows 0, 0, 1 and 1. A line cut at the right border ends in
// column 4, and that clipped end point is left out too, so columns 0 to 3 are drawn. INT_MAX -
// INT_MIN does not fit in 32 signed bits, so such end points must not break the clipping.
const LineCase LineCases[] = {
    {"horizontal, end point not drawn", {0, 0}, {4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    {"reversed", {3, 0}, {0, 0}, {{3, 0}, {2, 0}, {1, 0}}},
    {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
    {"shallow", {0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    {"steep", {0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}}},
    {"clipped at both ends", {-2, 1}, {10, 1}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
    {"far-away end points", {INT_MIN, 2}, {INT_MAX, 2}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
    {"wholly above", {-5, -1}, {10, -1}, {}},
    {"wholly right", {5, 0}, {9, 4}, {}},
    {"a single point", {2, 2}, {2, 2}, {}},
};

TEST(ImageDrawing, LinesClipAndStopBeforeTheEndPoint)
{
    for (const LineCase& c : LineCases) {
        SCOPED_TRACE(c.name);
        CImage image(ECF_A8R8G8B8, dimension2d<s32>(5, 4));
        image.drawLine(c.from, c.to, SColor(255, 1, 2, 3));
        // 5 x 4 pixels, indexed as row x 5 + column. Comparing all of them also catches pixels
        // drawn where none belong.
        Words expected(20, 0);
        for (const auto& p : c.pixels)
            expected[p.second * 5 + p.first] = 0xFF010203;
        EXPECT_EQ(words(image), expected);
    }
}

TEST(ImageDrawing, LinesBlendTranslucentColoursAndSkipOtherFormats)
{
    CImage image16(ECF_A1R5G5B5, dimension2d<s32>(3, 1));
    image16.drawLine(position2d<s32>(0, 0), position2d<s32>(2, 0), SColor(255, 255, 0, 0));
    EXPECT_EQ(words(image16), (Words{0xFC00, 0xFC00, 0}));
    setWords(image16, {0x7FFF, 0x7FFF, 0x7FFF});
    // Black at alpha 128 over white takes each 5-bit channel from 31 to 15, giving 0x3DEF. The
    // line stops before (1, 0), so the other two pixels keep their value.
    image16.drawLine(position2d<s32>(0, 0), position2d<s32>(1, 0), SColor(128, 0, 0, 0));
    EXPECT_EQ(words(image16), (Words{0x3DEF, 0x7FFF, 0x7FFF}));

    CImage image32(ECF_A8R8G8B8, dimension2d<s32>(2, 1));
    image32.fill(SColor(255, 255, 255, 255));
    // Drawn from right to left, so the end point left out is (0, 0) and only the second pixel is
    // blended.
    image32.drawLine(position2d<s32>(1, 0), position2d<s32>(0, 0), SColor(128, 0, 0, 0));
    EXPECT_EQ(words(image32), (Words{0xFFFFFFFF, 0x007E7E7E}));

    // R5G6B5 is skipped here although fill supports it.
    for (ECOLOR_FORMAT other : {ECF_R5G6B5, ECF_R8G8B8, ECF_R8G8B8A8, ECF_A8}) {
        CImage image(other, dimension2d<s32>(3, 1));
        image.drawLine(position2d<s32>(0, 0), position2d<s32>(3, 0), SColor(255, 255, 255, 255));
        EXPECT_EQ(bytes(image), Bytes(image.getImageDataSizeInBytes(), 0)) << "format " << other;
    }
}

} // namespace
