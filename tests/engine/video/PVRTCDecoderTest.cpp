// The software PVRTC decoder on blocks built by hand. Every block of a level
// is the same here, so the stretched base colours are the block's own at
// every pixel and each expected value follows from one block alone.

#include "TestColors.h"

#include "io/LittleEndian.h"
#include "video/PVRTCDecoder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vuz;
using namespace vuz::video;

namespace {

// 2 x 2 blocks of one modulation word and one colour word.
std::vector<u8> uniformLevel(u32 modulation, u32 colours)
{
    std::vector<u8> data(4 * 8);
    for (u32 at = 0; at < data.size(); at += 8) {
        io::writeLE32(&data[at], modulation);
        io::writeLE32(&data[at + 4], colours);
    }
    return data;
}

std::vector<u8> decode(const std::vector<u8>& data, u32 width, u32 height, bool twoBits)
{
    std::vector<u8> rgba(width * height * 4);
    EXPECT_TRUE(decodePVRTC(data.data(), width, height, twoBits, rgba.data()));
    return rgba;
}

using test::Rgba;

// Colour A alone (every modulation value 0) and colour B alone (every value 3).
Rgba colourA(u32 colours)
{
    const std::vector<u8> rgba = decode(uniformLevel(0, colours), 8, 8, false);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

Rgba colourB(u32 colours)
{
    const std::vector<u8> rgba = decode(uniformLevel(0xFFFFFFFFu, colours), 8, 8, false);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

u32 translucentA(u32 a3, u32 r4, u32 g4, u32 b3) { return a3 << 12 | r4 << 8 | g4 << 4 | b3 << 1; }
u32 translucentB(u32 a3, u32 r4, u32 g4, u32 b4) { return (a3 << 12 | r4 << 8 | g4 << 4 | b4) << 16; }
u32 opaqueA(u32 r5, u32 g5, u32 b4) { return 0x8000u | r5 << 10 | g5 << 5 | b4 << 1; }
u32 opaqueB(u32 r5, u32 g5, u32 b5) { return (0x8000u | r5 << 10 | g5 << 5 | b5) << 16; }

void expectColour(const Rgba& got, const Rgba& want)
{
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.g, want.g);
    EXPECT_EQ(got.b, want.b);
    EXPECT_EQ(got.a, want.a);
}

} // namespace

TEST(PVRTCDecoder, BaseColoursOfBothModes)
{
    // Translucent: colour channels widen to 5 bits by repeating their top
    // bits, then to 8; alpha widens to 4 bits (a << 1), then to 8.
    // Opaque: 5 bits (colour A's 4-bit blue widened to 5) to 8, alpha 255.
    expectColour(colourA(translucentA(7, 7, 8, 3)), {115, 140, 107, 238});
    expectColour(colourA(translucentA(1, 1, 14, 4)), {16, 239, 148, 34});
    expectColour(colourB(translucentB(4, 9, 6, 2)), {156, 99, 33, 136});
    expectColour(colourB(translucentB(0, 15, 0, 15)), {255, 0, 255, 0});
    expectColour(colourA(opaqueA(31, 0, 9)), {255, 0, 156, 255});
    expectColour(colourB(opaqueB(1, 16, 30)), {8, 132, 247, 255});
    // The mode of one colour says nothing of the other's.
    expectColour(colourA(translucentA(7, 15, 15, 7) | opaqueB(0, 0, 0)), {255, 255, 255, 238});
    expectColour(colourB(translucentA(7, 15, 15, 7) | opaqueB(0, 0, 0)), {0, 0, 0, 255});
}

TEST(PVRTCDecoder, TranslucentFieldsWidenThroughFourAndFiveBits)
{
    const int alpha3[8] = {0, 34, 68, 102, 136, 170, 204, 238};
    const int channel3[8] = {0, 33, 74, 107, 148, 181, 222, 255};
    const int channel4[16] = {0, 16, 33, 49, 66, 82, 99, 115, 140, 156, 173, 189, 206, 222, 239, 255};
    for (u32 v = 0; v < 8; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(colourA(translucentA(v, 0, 0, 0)).a, alpha3[v]);
        EXPECT_EQ(colourB(translucentB(v, 0, 0, 0)).a, alpha3[v]);
        EXPECT_EQ(colourA(translucentA(0, 0, 0, v)).b, channel3[v]);
    }
    for (u32 v = 0; v < 16; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(colourA(translucentA(0, v, 0, 0)).r, channel4[v]);
        EXPECT_EQ(colourA(translucentA(0, 0, v, 0)).g, channel4[v]);
        EXPECT_EQ(colourB(translucentB(0, v, 0, 0)).r, channel4[v]);
        EXPECT_EQ(colourB(translucentB(0, 0, v, 0)).g, channel4[v]);
        EXPECT_EQ(colourB(translucentB(0, 0, 0, v)).b, channel4[v]);
    }
}

TEST(PVRTCDecoder, TwoBitInterpolatedModeKeepsItsFlagBitsOutOfThePixels)
{
    // Black A, white B, interpolated mode: the red channel shows the weight
    // (0, 3, 5, 8 of 8 give 0, 96, 159, 255; an average of 0 and 8 gives 128).
    // Stored texels have x + y even; value bits run along the rows, two a texel.
    // Bit 0 is a flag; with it set, bit 20 (texel 4,2's low bit) is one too.
    const u32 colours = opaqueA(0, 0, 0) | opaqueB(31, 31, 31) | 1u;
    struct Texel
    {
        u32 x, y;
        int red;
    };
    struct Case
    {
        const char* name;
        u32 modulation;
        std::vector<Texel> texels;
    };
    const Case cases[] = {
        // Bit 0 clear: gaps average all four neighbours; texel 0,0 stores
        // only its high bit, repeated: 3, not 2.
        {"both directions", 0x00000002u, {{0, 0, 255}, {2, 0, 0}, {4, 2, 0}}},
        // Bits 0 set, 20 clear: gaps average left and right; texel 4,2
        // stores 3 from its high bit alone, texel 0,0 is 0.
        {"horizontal", 0x00200001u, {{0, 0, 0}, {4, 2, 255}, {3, 2, 128}, {5, 2, 128}, {4, 1, 0}, {4, 3, 0}}},
        // Bits 0 and 20 set: gaps average up and down; texel 0,0 is 3,
        // texel 4,2 is 0.
        {"vertical", 0x00100003u, {{0, 0, 255}, {4, 2, 0}, {0, 1, 128}, {0, 3, 128}, {1, 0, 0}, {7, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<u8> rgba = decode(uniformLevel(c.modulation, colours), 16, 8, true);
        for (const Texel& t : c.texels) {
            // The second block row and column repeat the first.
            for (u32 dy : {0u, 4u}) {
                for (u32 dx : {0u, 8u}) {
                    const u8* p = &rgba[((t.y + dy) * 16 + t.x + dx) * 4];
                    EXPECT_EQ(p[0], t.red) << "texel " << t.x + dx << "," << t.y + dy;
                    EXPECT_EQ(p[3], 255);
                }
            }
        }
    }
}
