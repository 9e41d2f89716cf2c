#include "video/PVRTCDecoder.h"

#include "io/LittleEndian.h"

namespace vuz {
namespace video {

const s32 PVRTC_MODULATION_WEIGHTS[4] = {0, 3, 5, 8};

namespace {

// Value 2 of the punch-through mode is the half mix with alpha 0.
const s32 PunchThroughWeights[4] = {0, 4, 4, 8};

// How a texel without a stored value in the 2 bpp interpolated mode is filled.
enum EGapFill : u8 { GAP_NONE = 0, GAP_BOTH, GAP_HORIZONTAL, GAP_VERTICAL };

struct STexelModulation
{
    s32 weight; // out of 8
    u8 gap;
    bool punch;
};

// A field of `from` bits made `to` bits wide (to <= 2 * from) by repeating its top bits.
u32 widen(u32 value, u32 from, u32 to) { return (value << (to - from)) | (value >> (2 * from - to)); }

void opaqueColour(u32 r5, u32 g5, u32 b5, u8 out[4])
{
    out[0] = static_cast<u8>(widen(r5, 5, 8));
    out[1] = static_cast<u8>(widen(g5, 5, 8));
    out[2] = static_cast<u8>(widen(b5, 5, 8));
    out[3] = 255;
}

// Translucent colours pass through 5 bits a colour channel and 4 bits of
// alpha on their way to 8, so alpha 7 stands for 238, not 255.
void translucentColour(u32 a3, u32 r4, u32 g4, u32 b5, u8 out[4])
{
    out[0] = static_cast<u8>(widen(widen(r4, 4, 5), 5, 8));
    out[1] = static_cast<u8>(widen(widen(g4, 4, 5), 5, 8));
    out[2] = static_cast<u8>(widen(b5, 5, 8));
    out[3] = static_cast<u8>(widen(a3 << 1, 4, 8));
}

void unpack4bpp(u32 mod, bool punchThrough, STexelModulation* texels, u32 stride)
{
    for (u32 y = 0; y < 4; ++y) {
        for (u32 x = 0; x < 4; ++x) {
            const u32 v = (mod >> ((y * 4 + x) * 2)) & 3;
            STexelModulation& t = texels[y * stride + x];
            t.weight = punchThrough ? PunchThroughWeights[v] : PVRTC_MODULATION_WEIGHTS[v];
            t.punch = punchThrough && v == 2;
        }
    }
}

void unpack2bppDirect(u32 mod, STexelModulation* texels, u32 stride)
{
    for (u32 y = 0; y < 4; ++y)
        for (u32 x = 0; x < 8; ++x)
            texels[y * stride + x].weight = ((mod >> (y * 8 + x)) & 1) ? 8 : 0;
}

// Values are stored for the texels whose x + y is even, the others are
// gaps. Bit 0, and bit 20 when bit 0 is set, say how gaps are filled: the
// two texels those bits belong to keep only their high bit, repeated.
void unpack2bppInterpolated(u32 mod, STexelModulation* texels, u32 stride)
{
    u8 gap = GAP_BOTH;
    if (mod & 1) {
        gap = (mod & (1u << 20)) ? GAP_VERTICAL : GAP_HORIZONTAL;
        mod = (mod & ~(1u << 20)) | ((mod >> 1) & (1u << 20));
    }
    mod = (mod & ~1u) | ((mod >> 1) & 1u);
    for (u32 y = 0; y < 4; ++y) {
        for (u32 x = 0; x < 8; ++x) {
            STexelModulation& t = texels[y * stride + x];
            if (((x + y) & 1) == 0) {
                t.weight = PVRTC_MODULATION_WEIGHTS[mod & 3];
                mod >>= 2;
            } else {
                t.gap = gap;
            }
        }
    }
}

// Gaps take their neighbours' values, which are all stored ones; the level wraps.
void fillGaps(STexelModulation* texels, u32 areaW, u32 areaH)
{
    for (u32 y = 0; y < areaH; ++y) {
        for (u32 x = 0; x < areaW; ++x) {
            STexelModulation& t = texels[y * areaW + x];
            if (t.gap == GAP_NONE)
                continue;
            const s32 left = texels[y * areaW + (x + areaW - 1) % areaW].weight;
            const s32 right = texels[y * areaW + (x + 1) % areaW].weight;
            const s32 up = texels[((y + areaH - 1) % areaH) * areaW + x].weight;
            const s32 down = texels[((y + 1) % areaH) * areaW + x].weight;
            if (t.gap == GAP_HORIZONTAL)
                t.weight = (left + right + 1) / 2;
            else if (t.gap == GAP_VERTICAL)
                t.weight = (up + down + 1) / 2;
            else
                t.weight = (left + right + up + down + 2) / 4;
        }
    }
}

struct SLevelShape
{
    u32 blockW, blockH;
    u32 blocksX, blocksY;
};

SLevelShape levelShape(u32 width, u32 height, bool twoBitsPerPixel)
{
    SLevelShape s;
    s.blockW = twoBitsPerPixel ? 8 : 4;
    s.blockH = 4;
    s.blocksX = width / s.blockW < 2 ? 2 : width / s.blockW;
    s.blocksY = height / s.blockH < 2 ? 2 : height / s.blockH;
    return s;
}

// The two base colours are low-resolution images sampled at block centres
// and stretched bilinearly over the pixels; colours holds A and B a block.
void stretchColours(const u8 (*colours)[2][4], const SLevelShape& s, u32 px, u32 py, s32 a[4], s32 b[4])
{
    const s32 blockW = static_cast<s32>(s.blockW);
    const s32 blockH = static_cast<s32>(s.blockH);
    const u32 sy = py + s.blocksY * s.blockH - s.blockH / 2;
    const u32 y0 = (sy / s.blockH) % s.blocksY;
    const u32 y1 = (y0 + 1) % s.blocksY;
    const s32 fy = static_cast<s32>(sy % s.blockH);
    const u32 sx = px + s.blocksX * s.blockW - s.blockW / 2;
    const u32 x0 = (sx / s.blockW) % s.blocksX;
    const u32 x1 = (x0 + 1) % s.blocksX;
    const s32 fx = static_cast<s32>(sx % s.blockW);
    const s32 w00 = (blockW - fx) * (blockH - fy);
    const s32 w10 = fx * (blockH - fy);
    const s32 w01 = (blockW - fx) * fy;
    const s32 w11 = fx * fy;
    const s32 total = blockW * blockH;
    for (u32 k = 0; k < 2; ++k) {
        s32* out = k == 0 ? a : b;
        for (u32 c = 0; c < 4; ++c) {
            const s32 sum = colours[y0 * s.blocksX + x0][k][c] * w00 + colours[y0 * s.blocksX + x1][k][c] * w10
                            + colours[y1 * s.blocksX + x0][k][c] * w01 + colours[y1 * s.blocksX + x1][k][c] * w11;
            out[c] = (sum + total / 2) / total;
        }
    }
}

} // namespace

u32 getPVRTCLevelSize(u32 width, u32 height, bool twoBitsPerPixel)
{
    const SLevelShape s = levelShape(width, height, twoBitsPerPixel);
    return s.blocksX * s.blocksY * 8;
}

// Morton order: bits of y in the even positions, x in the odd ones, and the
// longer side's remaining bits on top.
u32 getPVRTCBlockIndex(u32 blocksX, u32 blocksY, u32 x, u32 y)
{
    const u32 minSide = blocksX < blocksY ? blocksX : blocksY;
    u32 result = 0;
    u32 shift = 0;
    for (u32 bit = 1; bit < minSide; bit <<= 1, shift += 2) {
        if (y & bit)
            result |= 1u << shift;
        if (x & bit)
            result |= 1u << (shift + 1);
    }
    const u32 rest = (blocksY < blocksX ? x : y) >> (shift / 2);
    return result | (rest << shift);
}

// Colour B's half of the word has colour A's layout with one more bit of blue.
void decodePVRTCColours(u32 colourWord, u8 colourA[4], u8 colourB[4])
{
    const u32 a = colourWord & 0xFFFF;
    if (a & 0x8000)
        opaqueColour((a >> 10) & 31, (a >> 5) & 31, widen((a >> 1) & 15, 4, 5), colourA);
    else
        translucentColour((a >> 12) & 7, (a >> 8) & 15, (a >> 4) & 15, widen((a >> 1) & 7, 3, 5), colourA);
    const u32 b = colourWord >> 16;
    if (b & 0x8000)
        opaqueColour((b >> 10) & 31, (b >> 5) & 31, b & 31, colourB);
    else
        translucentColour((b >> 12) & 7, (b >> 8) & 15, (b >> 4) & 15, widen(b & 15, 4, 5), colourB);
}

bool decodePVRTC(const u8* data, u32 width, u32 height, bool twoBitsPerPixel, u8* rgba)
{
    if (!data || !rgba || !width || !height)
        return false;
    const SLevelShape s = levelShape(width, height, twoBitsPerPixel);
    const u32 blockCount = s.blocksX * s.blocksY;
    const u32 areaW = s.blocksX * s.blockW;
    const u32 areaH = s.blocksY * s.blockH;

    u8 (*colours)[2][4] = new u8[blockCount][2][4];
    STexelModulation* texels = new STexelModulation[areaW * areaH]();
    if (!colours || !texels) {
        delete[] texels;
        delete[] colours;
        return false;
    }

    for (u32 by = 0; by < s.blocksY; ++by) {
        for (u32 bx = 0; bx < s.blocksX; ++bx) {
            u32 index = getPVRTCBlockIndex(s.blocksX, s.blocksY, bx, by);
            // Only for sides that are not powers of two.
            if (index >= blockCount)
                index = blockCount - 1;
            const u8* block = data + index * 8;
            const u32 mod = io::readLE32(block);
            const u32 col = io::readLE32(block + 4);
            decodePVRTCColours(col, colours[by * s.blocksX + bx][0], colours[by * s.blocksX + bx][1]);
            const bool modeBit = (col & 1) != 0;
            STexelModulation* first = texels + by * s.blockH * areaW + bx * s.blockW;
            if (!twoBitsPerPixel)
                unpack4bpp(mod, modeBit, first, areaW);
            else if (modeBit)
                unpack2bppInterpolated(mod, first, areaW);
            else
                unpack2bppDirect(mod, first, areaW);
        }
    }
    fillGaps(texels, areaW, areaH);

    for (u32 py = 0; py < height; ++py) {
        for (u32 px = 0; px < width; ++px) {
            s32 a[4], b[4];
            stretchColours(colours, s, px, py, a, b);
            const STexelModulation& t = texels[(py % areaH) * areaW + (px % areaW)];
            u8* out = rgba + (py * width + px) * 4;
            for (u32 c = 0; c < 4; ++c)
                out[c] = static_cast<u8>(modulatePVRTC(a[c], b[c], t.weight));
            if (t.punch)
                out[3] = 0;
        }
    }

    delete[] texels;
    delete[] colours;
    return true;
}

} // namespace video
} // namespace vuz
