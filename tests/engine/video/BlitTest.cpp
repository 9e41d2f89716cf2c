/*
 * Checks what Blit does to a destination image: which format pairs run, how pixels are converted,
 * clipped and blended, and when the call returns false. The tests build small CImage objects, load
 * them with pixel words through the imagetest helpers, call Blit, then compare its result and the
 * destination pixels with fixed numbers. Format conversion and clipping are driven by tables, so a
 * new case there is a new row. The format and clipping tests also expect a refused blit to leave
 * the destination as it was. The tests share constants but no images, so their order does not
 * matter.
 */
#include "video/CBlit.h"
#include "video/CImage.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vuz::s32;
using vuz::u32;
using vuz::u8;
using vuz::core::dimension2d;
using vuz::core::position2d;
using vuz::core::rect;
using namespace vuz::video;
using imagetest::setWord;
using imagetest::setWords;
using imagetest::word;
using imagetest::words;

// Tells whether a plain copy from format value s to format value d should run. Equal values pass
// at once; otherwise the ordered pair must be listed, so 0 to 4 is accepted while 4 to 0 is not.
bool copySupported(s32 s, s32 d)
{
    if (s == d)
        return true;
    const s32 pairs[][2] = {{3, 0}, {2, 0}, {0, 3}, {0, 4}, {2, 3}, {3, 4}};
    for (const auto& p : pairs)
        if (p[0] == s && p[1] == d)
            return true;
    return false;
}

// Tries the blit kinds against destination formats 0 to 5, and against source formats 0 to 5 where
// a source is used. The expected answer is worked out here, apart from Blit, so a newly supported
// pair must be added to these rules too.
TEST(Blit, RunsOnlyTheListedFormatPairs)
{
    const rect<s32> whole(0, 0, 2, 2);
    for (s32 d = 0; d <= 5; ++d) {
        // Walking the kinds by number needs BLITTER_FILL to be the lowest enumerator and
        // BLITTER_COLOR_ALPHA_BLEND the highest, with no gaps; a kind added after the last one
        // would go untested.
        for (s32 kind = BLITTER_FILL; kind <= BLITTER_COLOR_ALPHA_BLEND; ++kind) {
            const bool fill = kind == BLITTER_FILL || kind == BLITTER_BLENDED_FILL;
            for (s32 s = 0; s <= 5; ++s) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " source " << s << " dest " << d);
                CImage dest(static_cast<ECOLOR_FORMAT>(d), dimension2d<s32>(2, 2));
                CImage source(static_cast<ECOLOR_FORMAT>(s), dimension2d<s32>(2, 2));
                // The two images get different bytes, so that a copy which runs when it should be
                // refused changes the destination and shows up against the saved bytes.
                imagetest::fillBytes(dest, 0xC3);
                imagetest::fillBytes(source, 0x5A);
                const std::vector<u8> before = imagetest::bytes(dest);

                bool expected;
                // Three rules apply: fills depend on the destination format alone, a copy follows
                // copySupported, and both blends need equal formats that are also one of the two
                // blendable ones.
                if (fill)
                    expected = d == ECF_A1R5G5B5 || d == ECF_A8R8G8B8;
                else if (kind == BLITTER_COPY)
                    expected = copySupported(s, d);
                else
                    expected = s == d && (d == ECF_A1R5G5B5 || d == ECF_A8R8G8B8);

                // A fill has no source image to take its size from, so it is given the rectangle
                // instead; the other kinds pass a source and leave the rectangle null.
                const bool ran = Blit(static_cast<eBlitter>(kind), &dest, nullptr, nullptr, fill ? nullptr : &source,
                                      fill ? &whole : nullptr, 0x80FFFFFF);
                EXPECT_EQ(ran, expected);
                if (!expected) {
                    EXPECT_EQ(imagetest::bytes(dest), before);
                }
                if (fill)
                    break; // the source format plays no part
            }
        }
    }
}

// One pixel and its converted value, both written as words. For a three-byte format the lowest
// byte of the word is the first byte in memory.
struct CopyCase
{
    ECOLOR_FORMAT from;
    u32 source;
    ECOLOR_FORMAT to;
    u32 expected;
};

// Rows that widen five-bit fields show the low bits being filled from the high ones: 0xC3E0 has
// red 16 and green 31, which become 0x84 and 0xFF, as (16 << 3) | (16 >> 2) is 0x84. In the
// darkening rows, white at alpha 0x80 gives 16 in each field plus the alpha bit, 0xC210, while
// alpha 0x7F gives 15 and no alpha bit, 0x3DEF.
const CopyCase CopyCases[] = {
    // 32 to 16 darkens by the source alpha; the alpha bit is set from 128 up.
    {ECF_A8R8G8B8, 0x00FFFFFF, ECF_A1R5G5B5, 0x0000},
    {ECF_A8R8G8B8, 0xFFFF8040, ECF_A1R5G5B5, 0xFE08},
    {ECF_A8R8G8B8, 0x80FFFFFF, ECF_A1R5G5B5, 0xC210},
    {ECF_A8R8G8B8, 0x7FFFFFFF, ECF_A1R5G5B5, 0x3DEF},
    {ECF_R8G8B8, 0x0F80FF, ECF_A1R5G5B5, 0xFE01}, // bytes FF 80 0F: the first is red
    {ECF_A1R5G5B5, 0xC3E0, ECF_A8R8G8B8, 0xFF84FF00},
    {ECF_A1R5G5B5, 0x7C00, ECF_A8R8G8B8, 0x00FF0000},
    {ECF_A1R5G5B5, 0xC3E0, ECF_R8G8B8A8, 0x84FF00FF},
    {ECF_A8R8G8B8, 0x80FF400C, ECF_R8G8B8A8, 0xFF400C80},
    {ECF_R8G8B8, 0x0F80FF, ECF_A8R8G8B8, 0xFFFF800F},
    {ECF_A1R5G5B5, 0x7C1F, ECF_A1R5G5B5, 0x7C1F},
    {ECF_R5G6B5, 0xAD49, ECF_R5G6B5, 0xAD49},
    {ECF_R8G8B8, 0x0F80FF, ECF_R8G8B8, 0x0F80FF},
    {ECF_A8R8G8B8, 0x00123456, ECF_A8R8G8B8, 0x00123456}, // a copy ignores alpha
    {ECF_R8G8B8A8, 0x11223344, ECF_R8G8B8A8, 0x11223344},
    {ECF_A8, 0x7F, ECF_A8, 0x7F},
};

TEST(Blit, CopyConvertsEachPixel)
{
    for (const CopyCase& c : CopyCases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.to << " pixel " << std::hex << c.source);
        // Three pixels in a row make the test depend on the step between pixels as well as on the
        // conversion, which matters where source and destination pixels differ in size.
        CImage source(c.from, dimension2d<s32>(3, 1));
        CImage dest(c.to, dimension2d<s32>(3, 1));
        setWords(source, {c.source, c.source, c.source});
        ASSERT_TRUE(Blit(BLITTER_COPY, &dest, nullptr, nullptr, &source, nullptr, 0));
        EXPECT_EQ(words(dest), (std::vector<u32>{c.expected, c.expected, c.expected}));
    }
}

// Marks destination pixels that must stay as they were. The source holds 1 to 9, so a copied pixel
// cannot be mistaken for it.
const u32 E = 0xEEEEEEEE;

// One copy of the 3 x 3 source into a 4 x 4 destination filled with E. The expected pixels are
// compared even when ran is false, so refused rows list sixteen times E.
struct ClipCase
{
    const char* name;
    position2d<s32> pos;
    // When false, Blit receives a null clip pointer and the clip field is ignored; hasSourceRect
    // works the same way for sourceRect.
    bool hasClip;
    rect<s32> clip;
    bool hasSourceRect;
    rect<s32> sourceRect;
    bool ran;
    std::vector<u32> expected; // the 4 x 4 destination
};

// Fills the rectangle fields of rows whose flag is false. In the table below, right and bottom
// edges are exclusive: with position (1, 1) and clip (0, 0, 2, 3) only column 1 of rows 1 and 2 is
// left, which receives 1 and 4. A source rectangle starting at (-1, -1) still maps its own corner
// to the position, so source pixel (0, 0) lands on (1, 1).
const rect<s32> None;

// Source: a 3 x 3 image holding 1 to 9 row by row.
const ClipCase ClipCases[] = {
    {"negative position skips the source's left and top", {-1, -1}, false, None, false, None, true,
     {5, 6, E, E, 8, 9, E, E, E, E, E, E, E, E, E, E}},
    {"partly outside right and bottom", {2, 3}, false, None, false, None, true,
     {E, E, E, E, E, E, E, E, E, E, E, E, E, E, 1, 2}},
    {"right of the destination", {4, 0}, false, None, false, None, false, std::vector<u32>(16, E)},
    {"below the destination", {0, 4}, false, None, false, None, false, std::vector<u32>(16, E)},
    {"left of the destination", {-3, 0}, false, None, false, None, false, std::vector<u32>(16, E)},
    {"above the destination", {1, -3}, false, None, false, None, false, std::vector<u32>(16, E)},
    {"clip rectangle", {1, 1}, true, {0, 0, 2, 3}, false, None, true,
     {E, E, E, E, E, 1, E, E, E, 4, E, E, E, E, E, E}},
    {"clip beyond the destination is cut to it", {2, 2}, true, {-5, -5, 100, 100}, false, None, true,
     {E, E, E, E, E, E, E, E, E, E, 1, 2, E, E, 4, 5}},
    {"clip outside the destination", {0, 0}, true, {10, 10, 20, 20}, false, None, false, std::vector<u32>(16, E)},
    {"source rectangle", {0, 0}, false, None, true, {1, 0, 3, 2}, true,
     {2, 3, E, E, 5, 6, E, E, E, E, E, E, E, E, E, E}},
    {"source rectangle before the source keeps pixels in place", {0, 0}, false, None, true, {-1, -1, 2, 2}, true,
     {E, E, E, E, E, 1, 2, E, E, 4, 5, E, E, E, E, E}},
    {"source rectangle past the source is cut to it", {0, 0}, false, None, true, {2, 2, 10, 10}, true,
     {9, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E}},
    {"inverted source rectangle", {0, 0}, false, None, true, {2, 0, 1, 3}, false, std::vector<u32>(16, E)},
    {"position near the integer limit", {0x7FFFFFFF, 0}, false, None, false, None, false, std::vector<u32>(16, E)},
};

TEST(Blit, CopyClipsToDestinationClipAndSource)
{
    for (const ClipCase& c : ClipCases) {
        SCOPED_TRACE(c.name);
        CImage source(ECF_A8R8G8B8, dimension2d<s32>(3, 3));
        setWords(source, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        CImage dest(ECF_A8R8G8B8, dimension2d<s32>(4, 4));
        setWords(dest, std::vector<u32>(16, E));
        // Position is passed in every row, while clip and source rectangle turn into null pointers
        // according to their flags, so the unclipped and whole-source paths are covered too.
        const bool ran = Blit(BLITTER_COPY, &dest, c.hasClip ? &c.clip : nullptr, &c.pos, &source,
                              c.hasSourceRect ? &c.sourceRect : nullptr, 0);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(words(dest), c.expected);
    }
}

// At position -2 just the last column of the source is visible, so 0x8003 and 0x8006 must land in
// column 0 of their own rows. An offset applied once instead of per row would mix the rows up.
TEST(Blit, SixteenBitCopyAtNegativePositionKeepsRowsApart)
{
    CImage source(ECF_A1R5G5B5, dimension2d<s32>(3, 2));
    setWords(source, {0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006});
    CImage dest(ECF_A1R5G5B5, dimension2d<s32>(3, 2));
    const position2d<s32> pos(-2, 0);
    ASSERT_TRUE(Blit(BLITTER_COPY, &dest, nullptr, &pos, &source, nullptr, 0));
    // The zeros rely on a new CImage starting out cleared, since the destination is not loaded
    // beforehand.
    EXPECT_EQ(words(dest), (std::vector<u32>{0x8003, 0, 0, 0x8006, 0, 0}));
}

// Covers the three alpha ranges in one row of pixels. The blended results fit weights of 129 and
// 127 out of 256 for source alpha 0x80: full red gives 255 * 129 >> 8 = 0x80, and the blue already
// there gives 255 * 127 >> 8 = 0x7E.
TEST(Blit, AlphaBlendThirtyTwoBit)
{
    CImage dest(ECF_A8R8G8B8, dimension2d<s32>(4, 1));
    CImage source(ECF_A8R8G8B8, dimension2d<s32>(4, 1));
    setWords(dest, {0xFFFFFFFF, 0xFFFFFFFF, 0xFF0000FF, 0x12345678});
    setWords(source, {0x00ABCDEF, 0xFF102030, 0x80FF0000, 0x80000000});
    ASSERT_TRUE(Blit(BLITTER_ALPHA_BLEND, &dest, nullptr, nullptr, &source, nullptr, 0));
    // Alpha 0 leaves the pixel, 255 replaces it, anything else blends and clears alpha.
    EXPECT_EQ(words(dest), (std::vector<u32>{0xFFFFFFFF, 0xFF102030, 0x0080007E, 0x00192A3B}));

    // Half-transparent black onto white: about half grey.
    setWords(dest, {0xFFFFFFFF});
    setWords(source, {0x80000000});
    // The rectangle confines the second blend to pixel 0, the one whose source and destination
    // were just set.
    const rect<s32> first(0, 0, 1, 1);
    ASSERT_TRUE(Blit(BLITTER_ALPHA_BLEND, &dest, nullptr, nullptr, &source, &first, 0));
    EXPECT_EQ(word(dest, 0, 0), 0x007E7E7Eu);
}

// Width 3 gives each row one pair and one single pixel, and the first pair mixes a transparent
// with an opaque source. There 0x001F over 0xFC00 becomes 0x7C00 | 0x001F = 0x7C1F, while its
// neighbour 0x801F simply replaces the pixel.
TEST(Blit, AlphaBlendSixteenBitWorksOnPairsAndAnOddLastPixel)
{
    CImage dest(ECF_A1R5G5B5, dimension2d<s32>(3, 2));
    CImage source(ECF_A1R5G5B5, dimension2d<s32>(3, 2));
    setWords(dest, {0xFC00, 0xFC00, 0x83E0, 0x801F, 0x0000, 0xFFFF});
    setWords(source, {0x001F, 0x801F, 0x0400, 0x8000, 0x7FFF, 0x0000});
    ASSERT_TRUE(Blit(BLITTER_ALPHA_BLEND, &dest, nullptr, nullptr, &source, nullptr, 0));
    // Opaque replaces; transparent ORs into the colour bits and clears alpha.
    EXPECT_EQ(words(dest), (std::vector<u32>{0x7C1F, 0x801F, 0x07E0, 0x8000, 0x7FFF, 0x7FFF}));
}

// The source is multiplied by the colour first, and the alpha of that product then drives the
// blend. Since 255 * 255 >> 8 is 254, even opaque white times opaque red blends instead of
// replacing, and the red ends at 254 * 255 >> 8 = 0xFD.
TEST(Blit, ColourBlendThirtyTwoBitModulatesThenBlends)
{
    CImage dest(ECF_A8R8G8B8, dimension2d<s32>(3, 1));
    CImage source(ECF_A8R8G8B8, dimension2d<s32>(3, 1));
    setWords(dest, {0xFF0000FF, 0x00000000, 0x11223344});
    setWords(source, {0xFFFFFFFF, 0xFFFFFFFF, 0x00FFFFFF});
    const rect<s32> firstTwo(0, 0, 2, 1);
    ASSERT_TRUE(Blit(BLITTER_COLOR_ALPHA_BLEND, &dest, nullptr, nullptr, &source, &firstTwo, 0xFFFF0000));
    // White times opaque red is 0xFEFE0000: alpha 254 still blends.
    EXPECT_EQ(word(dest, 0, 0), 0x00FD0000u);
    EXPECT_EQ(word(dest, 1, 0), 0x00FD0000u);

    // Grey 0x80 turns white into 0x7F, and blending at alpha 254 lowers that to 0x7E. In the first
    // pixel the old blue adds its last 1/256 share, giving 0x7F. The third source pixel has alpha
    // 0, so its destination survives whole, alpha byte included.
    setWords(dest, {0xFF0000FF, 0x00000000, 0x11223344});
    ASSERT_TRUE(Blit(BLITTER_COLOR_ALPHA_BLEND, &dest, nullptr, nullptr, &source, nullptr, 0xFF808080));
    EXPECT_EQ(words(dest), (std::vector<u32>{0x007E7E7F, 0x007E7E7E, 0x11223344}));
}

// A pixel counts as opaque only if both the source alpha bit and the top bit of the colour's alpha
// are set. Otherwise the product is ORed into the old colour: 0x3DEF | 0x7C00 = 0x7DEF.
TEST(Blit, ColourBlendSixteenBit)
{
    CImage dest(ECF_A1R5G5B5, dimension2d<s32>(2, 1));
    CImage source(ECF_A1R5G5B5, dimension2d<s32>(2, 1));
    setWords(source, {0xFFFF, 0x7FFF});
    setWords(dest, {0x0000, 0xFC00});
    // Half grey, opaque: each field (31 x 16) >> 5 = 15; alpha from both.
    ASSERT_TRUE(Blit(BLITTER_COLOR_ALPHA_BLEND, &dest, nullptr, nullptr, &source, nullptr, 0xFF808080));
    EXPECT_EQ(words(dest), (std::vector<u32>{0xBDEF, 0x7DEF}));

    // Colour alpha 0x40 has its top bit clear, so even the opaque first source pixel is now ORed
    // in, and both results are equal.
    setWords(dest, {0xFC00, 0xFC00});
    ASSERT_TRUE(Blit(BLITTER_COLOR_ALPHA_BLEND, &dest, nullptr, nullptr, &source, nullptr, 0x40808080));
    EXPECT_EQ(words(dest), (std::vector<u32>{0x7DEF, 0x7DEF}));
}

// The first fill covers an odd width of 3 in a row of 4, so both a pixel left out and one written
// too many would show.
TEST(Blit, FillsWriteEveryPixelOfTheRectangle)
{
    CImage dest16(ECF_A1R5G5B5, dimension2d<s32>(4, 2));
    const rect<s32> threeWide(0, 0, 3, 2);
    ASSERT_TRUE(Blit(BLITTER_FILL, &dest16, nullptr, nullptr, nullptr, &threeWide, 0xFFFF0000));
    EXPECT_EQ(words(dest16), (std::vector<u32>{0xFC00, 0xFC00, 0xFC00, 0, 0xFC00, 0xFC00, 0xFC00, 0}));

    CImage dest32(ECF_A8R8G8B8, dimension2d<s32>(3, 3));
    // The 5 x 5 area at (1, 1) reaches past the 3 x 3 image and must be cut to its lower right 2 x
    // 2 pixels. The colour is stored as given, alpha 0x80 included, because this fill does not
    // blend.
    const rect<s32> area(0, 0, 5, 5);
    const position2d<s32> pos(1, 1);
    ASSERT_TRUE(Blit(BLITTER_FILL, &dest32, nullptr, &pos, nullptr, &area, 0x80123456));
    const u32 C = 0x80123456;
    EXPECT_EQ(words(dest32), (std::vector<u32>{0, 0, 0, 0, C, C, 0, C, C}));

    // Without a source or a rectangle there is nothing to fill.
    EXPECT_FALSE(Blit(BLITTER_FILL, &dest32, nullptr, nullptr, nullptr, nullptr, 0xFFFFFFFF));
    EXPECT_EQ(word(dest32, 0, 0), 0u);
}

TEST(Blit, BlendedFills)
{
    // Covers one pixel of a two-pixel image, so that the second shows whether the fill stayed
    // inside its rectangle.
    const rect<s32> one(0, 0, 1, 1);
    struct Case
    {
        ECOLOR_FORMAT format;
        u32 dest;
        u32 colour;
        u32 expected;
    };
    // Results have alpha cleared in both formats. Alpha 0 is no exception: 0x12345678 turns into
    // 0x00345678, whereas BLITTER_ALPHA_BLEND leaves such a pixel whole. In 16 bits, half black
    // over white takes each field from 31 to 31 * 127 >> 8 = 15, hence 0x3DEF.
    const Case cases[] = {
        {ECF_A8R8G8B8, 0xFFFFFFFF, 0x80000000, 0x007E7E7E},
        {ECF_A8R8G8B8, 0x12345678, 0x00ABCDEF, 0x00345678},
        {ECF_A8R8G8B8, 0x12345678, 0xFF00FF00, 0x0000FF00},
        {ECF_A1R5G5B5, 0x7FFF, 0x80000000, 0x3DEF},
        {ECF_A1R5G5B5, 0x0000, 0x80FFFFFF, 0x3DEF},
        {ECF_A1R5G5B5, 0x801F, 0x00FF0000, 0x001F},
        {ECF_A1R5G5B5, 0x801F, 0xFFFF0000, 0x7C00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "dest " << c.dest << " colour " << c.colour);
        CImage dest(c.format, dimension2d<s32>(2, 1));
        setWords(dest, {c.dest, c.dest});
        ASSERT_TRUE(Blit(BLITTER_BLENDED_FILL, &dest, nullptr, nullptr, nullptr, &one, c.colour));
        EXPECT_EQ(words(dest), (std::vector<u32>{c.expected, c.dest}));
    }
}

// A missing image on either side, an image of size zero on either side and an unknown format must
// each make Blit return false.
TEST(Blit, MissingDestinationOrDataRunsNothing)
{
    CImage source(ECF_A8R8G8B8, dimension2d<s32>(2, 2));
    EXPECT_FALSE(Blit(BLITTER_COPY, nullptr, nullptr, nullptr, &source, nullptr, 0));
    EXPECT_FALSE(Blit(BLITTER_COPY, &source, nullptr, nullptr, nullptr, nullptr, 0));
    CImage empty(ECF_A8R8G8B8, dimension2d<s32>(0, 0));
    EXPECT_FALSE(Blit(BLITTER_COPY, &empty, nullptr, nullptr, &source, nullptr, 0));
    EXPECT_FALSE(Blit(BLITTER_COPY, &source, nullptr, nullptr, &empty, nullptr, 0));
    // An unknown format has no bytes per pixel and so no data.
    CImage unknown(static_cast<ECOLOR_FORMAT>(9), dimension2d<s32>(2, 2));
    // Both images have the same unknown format, so the refusal cannot be put down to a mismatch
    // between source and destination.
    CImage unknown2(static_cast<ECOLOR_FORMAT>(9), dimension2d<s32>(2, 2));
    EXPECT_FALSE(Blit(BLITTER_COPY, &unknown, nullptr, nullptr, &unknown2, nullptr, 0));
}

// Source and destination overlap by two pixels, shifted right by one. Copying one pixel at a time
// from the left would read values already overwritten and give 1, 1, 1, 1; the expected 1, 1, 2, 3
// needs a copy that allows for overlap.
TEST(Blit, ImageCopiedOntoItselfOverlapping)
{
    CImage image(ECF_A8R8G8B8, dimension2d<s32>(4, 1));
    setWords(image, {1, 2, 3, 4});
    const rect<s32> firstThree(0, 0, 3, 1);
    const position2d<s32> pos(1, 0);
    ASSERT_TRUE(Blit(BLITTER_COPY, &image, nullptr, &pos, &image, &firstThree, 0));
    EXPECT_EQ(words(image), (std::vector<u32>{1, 1, 2, 3}));
}

} // namespace
