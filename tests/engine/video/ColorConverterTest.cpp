/*
 * Checks the pixel conversions of CColorConverter byte by byte, both for plain runs of pixels and
 * for rows with padding, flipping and palettes. Inputs are built as bytes in memory order, by hand
 * or through le16, le32 and concat, then converted and compared with literal results. Many output
 * buffers are prefilled with Untouched, and several are longer than the result, so that stray
 * writes show. Bad sizes, null pointers and unsupported format pairs are expected to write
 * nothing. The tests keep no shared mutable state and can run in any order.
 */
#include "video/CColorConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using vuz::s16;
using vuz::s32;
using vuz::u16;
using vuz::u32;
using vuz::u8;
using vuz::video::CColorConverter;
using vuz::video::ECOLOR_FORMAT;
using namespace vuz::video;

typedef std::vector<u8> Bytes;

// Pixel words as they lie in memory on this little-endian machine.
Bytes le16(u16 v)
{
    // The low byte comes first, so 0xC3E0 is stored as E0 C3. The cast drops the higher bits.
    return {static_cast<u8>(v), static_cast<u8>(v >> 8)};
}

// Lays a 32-bit pixel out with its lowest byte first: 0x80FF400C becomes 0C 40 FF 80, which puts
// blue first and alpha last in memory for A8R8G8B8.
Bytes le32(u32 v)
{
    return {static_cast<u8>(v), static_cast<u8>(v >> 8), static_cast<u8>(v >> 16), static_cast<u8>(v >> 24)};
}

// Joins the parts in the order given, without gaps, so that a row can be written as pixels
// followed by pad.
Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Prefill for output buffers. A byte that still holds this value afterwards counts as not written.
const u8 Untouched = 0xAA;

// One pixel sent through convert_viaFormat. The table shows that the byte order of R8G8B8 output
// depends on the source: A1R5G5B5 writes blue first, R5G6B5 and A8R8G8B8 write red first. Widening
// also varies: red 16 and green 31 of 0xC3E0 become 0x80 and 0xF8 in R8G8B8, but 0x84 and 0xFF in
// A8R8G8B8.
struct ViaFormatCase
{
    ECOLOR_FORMAT from;
    Bytes source;
    ECOLOR_FORMAT to;
    Bytes expected; // empty: nothing may be written
};

// Sample pixels: A1R5G5B5 0xC3E0 (alpha, red 16, green 31, blue 0) and 0x7C00;
// R5G6B5 0xAD49 (21, 42, 9) and 0xF800; R8G8B8 FF 80 0F; A8R8G8B8 0x80FF400C.
const ViaFormatCase ViaFormatCases[] = {
    {ECF_A1R5G5B5, le16(0xC3E0), ECF_A1R5G5B5, le16(0xC3E0)},
    {ECF_A1R5G5B5, le16(0xC3E0), ECF_R5G6B5, le16(0x87C0)},
    {ECF_A1R5G5B5, le16(0xFFFF), ECF_R5G6B5, le16(0xFFDF)}, // green's low bit stays 0
    {ECF_A1R5G5B5, le16(0xC3E0), ECF_R8G8B8, {0x00, 0xF8, 0x80}}, // blue first
    {ECF_A1R5G5B5, le16(0x7C00), ECF_R8G8B8, {0x00, 0x00, 0xF8}},
    {ECF_A1R5G5B5, le16(0xC3E0), ECF_A8R8G8B8, le32(0xFF84FF00)},
    {ECF_A1R5G5B5, le16(0x7C00), ECF_A8R8G8B8, le32(0x00FF0000)},
    {ECF_A1R5G5B5, le16(0xC3E0), ECF_R8G8B8A8, {}},
    {ECF_A1R5G5B5, le16(0xC3E0), ECF_A8, {}},

    {ECF_R5G6B5, le16(0xAD49), ECF_A1R5G5B5, le16(0xD6A9)},
    {ECF_R5G6B5, le16(0xAD49), ECF_R5G6B5, le16(0xAD49)},
    {ECF_R5G6B5, le16(0xAD49), ECF_R8G8B8, {0xA8, 0xA8, 0x48}},
    {ECF_R5G6B5, le16(0xF800), ECF_R8G8B8, {0xF8, 0x00, 0x00}},
    {ECF_R5G6B5, le16(0xAD49), ECF_A8R8G8B8, le32(0xFFA8A848)},
    {ECF_R5G6B5, le16(0xFFFF), ECF_A8R8G8B8, le32(0xFFF8FCF8)}, // low bits not filled
    {ECF_R5G6B5, le16(0xAD49), ECF_R8G8B8A8, {}},

    {ECF_R8G8B8, {0xFF, 0x80, 0x0F}, ECF_A1R5G5B5, le16(0xFE01)},
    {ECF_R8G8B8, {0xFF, 0x80, 0x0F}, ECF_R5G6B5, le16(0xFC01)},
    {ECF_R8G8B8, {0xFF, 0x80, 0x0F}, ECF_R8G8B8, {0xFF, 0x80, 0x0F}},
    {ECF_R8G8B8, {0xFF, 0x80, 0x0F}, ECF_A8R8G8B8, le32(0xFFFF800F)},
    {ECF_R8G8B8, {0xFF, 0x80, 0x0F}, ECF_R8G8B8A8, {}},

    {ECF_A8R8G8B8, le32(0x80FF400C), ECF_A1R5G5B5, le16(0xFD01)},
    {ECF_A8R8G8B8, le32(0x7FFF400C), ECF_A1R5G5B5, le16(0x7D01)}, // alpha bit: top bit of alpha
    {ECF_A8R8G8B8, le32(0x80FF400C), ECF_R5G6B5, le16(0xFA01)},
    {ECF_A8R8G8B8, le32(0x80FF400C), ECF_R8G8B8, {0xFF, 0x40, 0x0C}},
    {ECF_A8R8G8B8, le32(0x80FF400C), ECF_A8R8G8B8, le32(0x80FF400C)},
    {ECF_A8R8G8B8, le32(0x80FF400C), ECF_R8G8B8A8, le32(0xFF400C80)},
    {ECF_A8R8G8B8, le32(0x80FF400C), ECF_A8, {}},

    {ECF_R8G8B8A8, le32(0x11223344), ECF_A8R8G8B8, {}},
    {ECF_R8G8B8A8, le32(0x11223344), ECF_R8G8B8A8, {}},
    {ECF_A8, {0x7F, 0, 0, 0}, ECF_A8, {}},
    {ECF_A8, {0x7F, 0, 0, 0}, ECF_A8R8G8B8, {}},
};

// Unsupported pairs leave the output alone, and that includes R8G8B8A8 and A8 converted to
// themselves. Colours are not scaled by alpha here: 0x80FF400C to A1R5G5B5 keeps red 31, green
// 0x40 >> 3 = 8 and blue 0x0C >> 3 = 1, giving 0xFD01.
TEST(ColorConverter, ViaFormatConvertsEveryPairOrWritesNothing)
{
    for (const ViaFormatCase& c : ViaFormatCases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.to);
        Bytes out(8, Untouched);
        CColorConverter::convert_viaFormat(c.source.data(), c.from, 1, out.data(), c.to);
        Bytes expected = c.expected;
        // Pads the expected bytes to the size of the buffer, so one comparison checks the pixel
        // and everything behind it. An empty entry turns into eight untouched bytes.
        expected.resize(8, Untouched);
        EXPECT_EQ(out, expected);
    }
}

// Source and destination pixels differ in size in both runs, 3 to 4 bytes and 2 to 3, so each
// pointer must advance by its own step. The spare bytes at the end catch a run that goes one pixel
// too far.
TEST(ColorConverter, RunsStepOnePixelAtATime)
{
    const Bytes rgb = {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF};
    Bytes out(16, Untouched);
    CColorConverter::convert_viaFormat(rgb.data(), ECF_R8G8B8, 3, out.data(), ECF_A8R8G8B8);
    EXPECT_EQ(out, concat({le32(0xFFFF0000), le32(0xFF00FF00), le32(0xFF0000FF), Bytes(4, Untouched)}));

    const Bytes words = concat({le16(0x7C00), le16(0x03E0)});
    Bytes rgbOut(8, Untouched);
    CColorConverter::convert_viaFormat(words.data(), ECF_A1R5G5B5, 2, rgbOut.data(), ECF_R8G8B8);
    EXPECT_EQ(rgbOut, (Bytes{0x00, 0x00, 0xF8, 0x00, 0xF8, 0x00, Untouched, Untouched}));
}

TEST(ColorConverter, CountOfZeroOrLessAndNullPointersWriteNothing)
{
    const Bytes src = le32(0x80FF400C);
    // The count is signed, so negative values have to be stopped as well as zero; a loop that
    // merely counted down to zero would run on from -1.
    for (s32 count : {0, -1, -100}) {
        for (ECOLOR_FORMAT to : {ECF_A1R5G5B5, ECF_R5G6B5, ECF_R8G8B8, ECF_A8R8G8B8, ECF_R8G8B8A8}) {
            Bytes out(8, Untouched);
            CColorConverter::convert_viaFormat(src.data(), ECF_A8R8G8B8, count, out.data(), to);
            EXPECT_EQ(out, Bytes(8, Untouched)) << "count " << count << " to " << to;
        }
    }
    // With a null source the buffer must stay untouched. With a null destination there is nothing
    // to compare, so that call only has to return.
    Bytes out(8, Untouched);
    CColorConverter::convert_viaFormat(nullptr, ECF_A8R8G8B8, 1, out.data(), ECF_R8G8B8);
    CColorConverter::convert_viaFormat(src.data(), ECF_A8R8G8B8, 1, nullptr, ECF_R8G8B8);
    EXPECT_EQ(out, Bytes(8, Untouched));
}

// The byte order must be taken from the results, not from the shared B8G8R8 ending: the A1R5G5B5
// converter writes red first, while those for A8R8G8B8 and R5G6B5 write blue first. In each case
// it is the reverse of what convert_viaFormat writes for R8G8B8.
TEST(ColorConverter, ByteSwappedAndThreeBitConverters)
{
    Bytes out(3);
    const Bytes a1 = le16(0xC3E0);
    CColorConverter::convert_A1R5G5B5toB8G8R8(a1.data(), 1, out.data());
    EXPECT_EQ(out, (Bytes{0x80, 0xF8, 0x00})); // red first

    const Bytes argb = le32(0x80FF400C);
    CColorConverter::convert_A8R8G8B8toB8G8R8(argb.data(), 1, out.data());
    EXPECT_EQ(out, (Bytes{0x0C, 0x40, 0xFF}));

    const Bytes r565 = le16(0xAD49);
    CColorConverter::convert_R5G6B5toB8G8R8(r565.data(), 1, out.data());
    EXPECT_EQ(out, (Bytes{0x48, 0xA8, 0xA8}));

    // The second byte is a guard, as this format takes one byte a pixel. 0x80FF400C keeps the top
    // 3 bits of red (7), 3 of green (2) and 2 of blue (0): 111 010 00 is 0xE8.
    Bytes one(2, Untouched);
    CColorConverter::convert_A8R8G8B8toR3G3B2(argb.data(), 1, one.data());
    EXPECT_EQ(one, (Bytes{0xE8, Untouched}));
}

// ---------------------------------------------------------------- rows

std::vector<u16> words16(const Bytes& b)
{
    std::vector<u16> w(b.size() / 2);
    // Copying the bytes avoids reading them through a pointer of another type. The words come out
    // in the machine's own order, which matches le16 on a little-endian machine.
    std::memcpy(w.data(), b.data(), w.size() * 2);
    return w;
}

TEST(ColorConverterRows, OneBitRowsEndInsideAByteAndSkipThePad)
{
    // Width 10: two bytes a row, then two pad bytes that must not be read as pixels.
    const Bytes in = {0xA0, 0x40, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x00};
    // Two rows of ten pixels, two bytes each. Bits are read from the highest down: A0 40 starts
    // 1010 0000 01, so pixels 0, 2 and 9 are white. The six bits left in the second byte are
    // dropped before the pad.
    Bytes out(2 * 10 * 2);
    CColorConverter::convert1BitTo16Bit(in.data(), reinterpret_cast<s16*>(out.data()), 10, 2, 2, false);
    // A set bit becomes white and a clear bit black, both with the alpha bit on.
    const u16 W = 0xFFFF, B = 0x8000;
    EXPECT_EQ(words16(out), (std::vector<u16>{W, B, W, B, B, B, B, B, B, W, W, W, W, W, W, W, W, W, W, W}));

    // The flag swaps the order of the rows and leaves the pixels within a row alone: the all-white
    // second row now comes first.
    CColorConverter::convert1BitTo16Bit(in.data(), reinterpret_cast<s16*>(out.data()), 10, 2, 2, true);
    EXPECT_EQ(words16(out), (std::vector<u16>{W, W, W, W, W, W, W, W, W, W, W, B, W, B, B, B, B, B, B, W}));
}

TEST(ColorConverterRows, FourBitUsesThePaletteHighNibbleFirst)
{
    // Entries hold red, green and blue in the low 24 bits. They are cut to five bits a channel and
    // always get the alpha bit, so 0x00808080 turns into 1 10000 10000 10000, or 0xC210.
    s32 paletteOf16[16] = {};
    paletteOf16[1] = 0x00FF0000;
    paletteOf16[2] = 0x0000FF00;
    paletteOf16[3] = 0x000000FF;
    paletteOf16[4] = static_cast<s32>(0xFFFFFFFF); // the spare byte is ignored
    paletteOf16[0xA] = 0x00808080;
    const u16 p1 = 0xFC00, p2 = 0x83E0, p3 = 0x801F, p4 = 0xFFFF, pA = 0xC210;

    // Width 3 ends on a high nibble: the low one (F, 0) is skipped; one pad byte.
    const Bytes in = {0x12, 0x3F, 0xEE, 0xA4, 0x10, 0xEE};
    // Reading the nibbles gives 1, 2, 3 for the first row and A, 4, 1 for the second. Since a row
    // starts on a fresh byte, treating the leftover F as a pixel would shift the whole second row.
    Bytes out(3 * 2 * 2);
    CColorConverter::convert4BitTo16Bit(in.data(), reinterpret_cast<s16*>(out.data()), 3, 2, paletteOf16, 1, false);
    EXPECT_EQ(words16(out), (std::vector<u16>{p1, p2, p3, pA, p4, p1}));

    CColorConverter::convert4BitTo16Bit(in.data(), reinterpret_cast<s16*>(out.data()), 3, 2, paletteOf16, 1, true);
    EXPECT_EQ(words16(out), (std::vector<u16>{pA, p4, p1, p1, p2, p3}));

    // Without a palette the indices have no colours, so the call must return before writing.
    Bytes untouched(12, Untouched);
    CColorConverter::convert4BitTo16Bit(in.data(), reinterpret_cast<s16*>(untouched.data()), 3, 2, nullptr, 1, false);
    EXPECT_EQ(untouched, Bytes(12, Untouched));
}

// The 9s are pad bytes. Flipped, the rows 0, 200 and 255, 0 come out as 255, 0, 0, 200, that is
// green, blue, blue, red.
TEST(ColorConverterRows, EightBitUsesOneByteAnIndex)
{
    s32 palette[256] = {};
    palette[0] = 0x000000FF;
    palette[200] = 0x00FF0000;
    palette[255] = 0x0000FF00;
    const Bytes in = {0, 200, 9, 9, 255, 0, 9, 9};
    Bytes out(2 * 2 * 2);
    CColorConverter::convert8BitTo16Bit(in.data(), reinterpret_cast<s16*>(out.data()), 2, 2, palette, 2, true);
    EXPECT_EQ(words16(out), (std::vector<u16>{0x83E0, 0x801F, 0x801F, 0xFC00}));

    Bytes untouched(8, Untouched);
    CColorConverter::convert8BitTo16Bit(in.data(), reinterpret_cast<s16*>(untouched.data()), 2, 2, nullptr, 2, false);
    EXPECT_EQ(untouched, Bytes(8, Untouched));
}

TEST(ColorConverterRows, SixteenBitRoundsAnOddPadDownToEven)
{
    // Pad 3 counts as 2: the second row starts 4 bytes in, not 5.
    const Bytes in = concat({le16(0x1234), le16(0xEEEE), le16(0x5678), le16(0xEEEE)});
    // Room for the two pixels alone, as the pad is skipped in the source and not reproduced in the
    // output.
    Bytes out(4);
    CColorConverter::convert16BitTo16Bit(reinterpret_cast<const s16*>(in.data()), reinterpret_cast<s16*>(out.data()),
                                         1, 2, 3, false);
    EXPECT_EQ(words16(out), (std::vector<u16>{0x1234, 0x5678}));

    // A flipped two-row conversion writes source row 0 into destination row 1.
    CColorConverter::convert16BitTo16Bit(reinterpret_cast<const s16*>(in.data()), reinterpret_cast<s16*>(out.data()),
                                         1, 2, 2, true);
    EXPECT_EQ(words16(out), (std::vector<u16>{0x5678, 0x1234}));
}

// The second call turns both flags on: the rows change places and the first and third byte of each
// pixel are swapped, so 4, 5, 6 comes out first as 6, 5, 4.
TEST(ColorConverterRows, TwentyFourBitCopiesOrSwapsRedAndBlue)
{
    const Bytes in = {1, 2, 3, 0xEE, 4, 5, 6, 0xEE};
    Bytes out(6);
    CColorConverter::convert24BitTo24Bit(in.data(), out.data(), 1, 2, 1, false, false);
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 5, 6}));
    CColorConverter::convert24BitTo24Bit(in.data(), out.data(), 1, 2, 1, true, true);
    EXPECT_EQ(out, (Bytes{6, 5, 4, 3, 2, 1}));
}

// A pad of 1 skips four bytes here, unlike the 16-bit and 24-bit rows above, whose pad is given in
// bytes.
TEST(ColorConverterRows, ThirtyTwoBitPadCountsWords)
{
    const Bytes in = concat({le32(0x11111111), le32(0xEEEEEEEE), le32(0x22222222), le32(0xEEEEEEEE)});
    Bytes out(8);
    CColorConverter::convert32BitTo32Bit(reinterpret_cast<const s32*>(in.data()), reinterpret_cast<s32*>(out.data()),
                                         1, 2, 1, false);
    EXPECT_EQ(out, concat({le32(0x11111111), le32(0x22222222)}));
    CColorConverter::convert32BitTo32Bit(reinterpret_cast<const s32*>(in.data()), reinterpret_cast<s32*>(out.data()),
                                         1, 2, 1, true);
    EXPECT_EQ(out, concat({le32(0x22222222), le32(0x11111111)}));

    // This converter reverses all four bytes, 0x44332211 to 0x11223344. convert_viaFormat treats
    // the same pair of formats differently: it moves alpha to the low end and keeps the colour
    // order, as in 0x80FF400C to 0xFF400C80.
    const Bytes one = le32(0x44332211);
    CColorConverter::convert_A8R8G8B8toR8G8B8A8(reinterpret_cast<const s32*>(one.data()),
                                                reinterpret_cast<s32*>(out.data()), 1, 1, 0, false);
    // The buffer is eight bytes long and still holds the earlier result in its second half, so the
    // comparison stops after one pixel.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), le32(0x11223344));
}

// The last argument swaps red and blue; the alpha byte is added behind them and stays in fourth
// place either way. The flip argument would make no difference with a single row.
TEST(ColorConverterRows, TwentyFourToThirtyTwoAddsOpaqueAlpha)
{
    const Bytes in = {1, 2, 3, 4, 5, 6, 0xEE};
    Bytes out(8);
    CColorConverter::convert_R8G8B8toR8G8B8A8(in.data(), out.data(), 2, 1, 1, false, false);
    EXPECT_EQ(out, (Bytes{1, 2, 3, 0xFF, 4, 5, 6, 0xFF}));
    CColorConverter::convert_R8G8B8toR8G8B8A8(in.data(), out.data(), 2, 1, 1, false, true);
    EXPECT_EQ(out, (Bytes{3, 2, 1, 0xFF, 6, 5, 4, 0xFF}));
}

// Doubling a 2 x 2 image repeats every source pixel as a 2 x 2 block. Unlike the A8R8G8B8 output
// of convert_viaFormat, the alpha bit gives 0x80 and not 0xFF, and five-bit fields are only
// shifted, so 31 becomes 0xF8.
TEST(ColorConverterRows, ResizeSamplesNearestAndKeepsOnlyBit31ForAlpha)
{
    const Bytes in = concat({le16(0xFC00), le16(0x001F), le16(0x03E0), le16(0xFFFF)});
    std::vector<u32> out(16);
    CColorConverter::convert16bitToA8R8G8B8andResize(reinterpret_cast<const s16*>(in.data()),
                                                     reinterpret_cast<s32*>(out.data()), 4, 4, 2, 2);
    const u32 R = 0x80F80000, Bl = 0x000000F8, G = 0x0000F800, W = 0x80F8F8F8;
    EXPECT_EQ(out, (std::vector<u32>{R, R, Bl, Bl, R, R, Bl, Bl, G, G, W, W, G, G, W, W}));

    // Shrinking to one pixel picks the top left source pixel instead of averaging the four.
    std::vector<u32> small(1);
    CColorConverter::convert16bitToA8R8G8B8andResize(reinterpret_cast<const s16*>(in.data()),
                                                     reinterpret_cast<s32*>(small.data()), 1, 1, 2, 2);
    EXPECT_EQ(small[0], R);
}

// Height 2 is among the values so that a bad width has to stop the work by itself, even when there
// are rows to go through.
TEST(ColorConverterRows, BadSizesAndNullPointersWriteNothing)
{
    const Bytes in(64, 0x55);
    s32 palette[256] = {};
    for (s32 width : {0, -1}) {
        for (s32 height : {0, -3, 2}) {
            if (height > 0 && width > 0)
                continue;
            // Input bytes are 0x55 and output bytes 0xAA, so any copied byte would show.
            Bytes out(64, Untouched);
            s16* o16 = reinterpret_cast<s16*>(out.data());
            s32* o32 = reinterpret_cast<s32*>(out.data());
            CColorConverter::convert1BitTo16Bit(in.data(), o16, width, height, 0, false);
            CColorConverter::convert4BitTo16Bit(in.data(), o16, width, height, palette, 0, false);
            CColorConverter::convert8BitTo16Bit(in.data(), o16, width, height, palette, 0, false);
            CColorConverter::convert16BitTo16Bit(reinterpret_cast<const s16*>(in.data()), o16, width, height, 0, true);
            CColorConverter::convert24BitTo24Bit(in.data(), out.data(), width, height, 0, true, true);
            CColorConverter::convert32BitTo32Bit(reinterpret_cast<const s32*>(in.data()), o32, width, height, 0, true);
            CColorConverter::convert_R8G8B8toR8G8B8A8(in.data(), out.data(), width, height, 0, false, false);
            CColorConverter::convert_A8R8G8B8toR8G8B8A8(reinterpret_cast<const s32*>(in.data()), o32, width, height,
                                                        0, false);
            CColorConverter::convert16bitToA8R8G8B8andResize(reinterpret_cast<const s16*>(in.data()), o32, width,
                                                             height, 2, 2);
            // The resize takes two sizes; the call above spoils the destination size, this one the
            // source size.
            CColorConverter::convert16bitToA8R8G8B8andResize(reinterpret_cast<const s16*>(in.data()), o32, 2, 2,
                                                             width, height);
            EXPECT_EQ(out, Bytes(64, Untouched)) << width << " x " << height;
        }
    }

    Bytes out(64, Untouched);
    CColorConverter::convert1BitTo16Bit(nullptr, reinterpret_cast<s16*>(out.data()), 2, 2, 0, false);
    CColorConverter::convert24BitTo24Bit(nullptr, out.data(), 2, 2, 0, false, false);
    CColorConverter::convert32BitTo32Bit(nullptr, reinterpret_cast<s32*>(out.data()), 2, 2, 0, false);
    CColorConverter::convert16bitToA8R8G8B8andResize(nullptr, reinterpret_cast<s32*>(out.data()), 2, 2, 2, 2);
    // The null pointer is the destination here, so the comparison below says nothing about this
    // call; it only has to return.
    CColorConverter::convert8BitTo16Bit(in.data(), nullptr, 2, 2, palette, 0, false);
    EXPECT_EQ(out, Bytes(64, Untouched));
}

// If -3 were used as it stands, it would cancel the three bytes of the row and the second row
// would read 1, 2, 3 again. Taken as zero, the rows follow each other directly.
TEST(ColorConverterRows, NegativePadCountsAsZero)
{
    const Bytes in = {1, 2, 3, 4, 5, 6};
    Bytes out(6);
    CColorConverter::convert24BitTo24Bit(in.data(), out.data(), 1, 2, -3, false, false);
    EXPECT_EQ(out, in);
}

} // namespace
