#include "video/PVRTCDecoder.h"

#include "io/LittleEndian.h"

namespace vuz {
namespace video {

namespace {

struct SBlockColour
{
    s32 c[4]; // r, g, b, a, each 0-255
};

s32 expand5(u32 v) { return static_cast<s32>((v << 3) | (v >> 2)); }
s32 expand4(u32 v) { return static_cast<s32>(v * 17); }
s32 expand3(u32 v) { return static_cast<s32>((v * 255 + 3) / 7); }

// Morton order: bits of y in the even positions, x in the odd ones, and the
// longer side's remaining bits on top.
u32 twiddle(u32 blocksX, u32 blocksY, u32 x, u32 y)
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

SBlockColour colourA(u32 word)
{
    if (word & 0x8000)
        return {{expand5((word >> 10) & 31), expand5((word >> 5) & 31),
                 expand5(((word >> 1) & 15) << 1 | ((word >> 4) & 1)), 255}};
    return {{expand4((word >> 8) & 15), expand4((word >> 4) & 15), expand3((word >> 1) & 7),
             expand3((word >> 12) & 7)}};
}

SBlockColour colourB(u32 word)
{
    if (word & 0x80000000u)
        return {{expand5((word >> 26) & 31), expand5((word >> 21) & 31), expand5((word >> 16) & 31), 255}};
    return {{expand4((word >> 24) & 15), expand4((word >> 20) & 15), expand4((word >> 16) & 15),
             expand3((word >> 28) & 7)}};
}

const s32 ModulationWeights[4] = {0, 3, 5, 8};
const s32 PunchThroughWeights[4] = {0, 4, 4, 8};

// Interpolation kinds of the 2 bpp checkerboard mode.
enum { INTERP_NONE = 0, INTERP_BOTH, INTERP_HORIZONTAL, INTERP_VERTICAL };

} // namespace

u32 getPVRTCLevelSize(u32 width, u32 height, bool twoBitsPerPixel)
{
    const u32 blockW = twoBitsPerPixel ? 8 : 4;
    u32 bx = width / blockW;
    u32 by = height / 4;
    if (bx < 2)
        bx = 2;
    if (by < 2)
        by = 2;
    return bx * by * 8;
}

void decodePVRTC(const u8* data, u32 width, u32 height, bool twoBitsPerPixel, u8* rgba)
{
    if (!data || !rgba || !width || !height)
        return;
    const u32 blockW = twoBitsPerPixel ? 8 : 4;
    const u32 blockH = 4;
    u32 blocksX = width / blockW;
    u32 blocksY = height / blockH;
    if (blocksX < 2)
        blocksX = 2;
    if (blocksY < 2)
        blocksY = 2;
    const u32 blockCount = blocksX * blocksY;
    const u32 areaW = blocksX * blockW;
    const u32 areaH = blocksY * blockH;

    SBlockColour* colours = new SBlockColour[blockCount * 2];
    s32* modulation = new s32[areaW * areaH];
    u8* punch = new u8[areaW * areaH];
    u8* interp = new u8[areaW * areaH];

    for (u32 by = 0; by < blocksY; ++by) {
        for (u32 bx = 0; bx < blocksX; ++bx) {
            u32 index = twiddle(blocksX, blocksY, bx, by);
            // Only for sides that are not powers of two.
            if (index >= blockCount)
                index = blockCount - 1;
            const u8* block = data + index * 8;
            u32 mod = io::readLE32(block);
            const u32 col = io::readLE32(block + 4);
            colours[(by * blocksX + bx) * 2] = colourA(col);
            colours[(by * blocksX + bx) * 2 + 1] = colourB(col);
            const bool modeBit = (col & 1) != 0;

            u8 kind = INTERP_NONE;
            if (twoBitsPerPixel && modeBit) {
                kind = INTERP_BOTH;
                if (mod & 1) {
                    kind = (mod & (1u << 20)) ? INTERP_VERTICAL : INTERP_HORIZONTAL;
                    // The first stored value lends its low bit to the mode.
                    mod = (mod & ~1u) | ((mod >> 21) & 1);
                }
            }
            for (u32 y = 0; y < blockH; ++y) {
                for (u32 x = 0; x < blockW; ++x) {
                    const u32 at = (by * blockH + y) * areaW + bx * blockW + x;
                    punch[at] = 0;
                    interp[at] = INTERP_NONE;
                    if (!twoBitsPerPixel) {
                        const u32 v = (mod >> ((y * 4 + x) * 2)) & 3;
                        modulation[at] = modeBit ? PunchThroughWeights[v] : ModulationWeights[v];
                        punch[at] = modeBit && v == 2;
                    } else if (!modeBit) {
                        modulation[at] = ((mod >> (y * 8 + x)) & 1) ? 8 : 0;
                    } else if (((x ^ y) & 1) == 0) {
                        modulation[at] = ModulationWeights[mod & 3];
                        mod >>= 2;
                    } else {
                        modulation[at] = 0;
                        interp[at] = kind;
                    }
                }
            }
        }
    }

    // Checkerboard gaps take their neighbours' values, which are all stored ones.
    for (u32 y = 0; y < areaH; ++y) {
        for (u32 x = 0; x < areaW; ++x) {
            const u32 at = y * areaW + x;
            if (interp[at] == INTERP_NONE)
                continue;
            const s32 left = modulation[y * areaW + (x + areaW - 1) % areaW];
            const s32 right = modulation[y * areaW + (x + 1) % areaW];
            const s32 up = modulation[((y + areaH - 1) % areaH) * areaW + x];
            const s32 down = modulation[((y + 1) % areaH) * areaW + x];
            if (interp[at] == INTERP_HORIZONTAL)
                modulation[at] = (left + right + 1) / 2;
            else if (interp[at] == INTERP_VERTICAL)
                modulation[at] = (up + down + 1) / 2;
            else
                modulation[at] = (left + right + up + down + 2) / 4;
        }
    }

    // The two base colours are low-resolution images sampled at block
    // centres and stretched bilinearly over the pixels.
    for (u32 py = 0; py < height; ++py) {
        const u32 sy = py + blocksY * blockH - blockH / 2;
        const u32 y0 = (sy / blockH) % blocksY;
        const u32 y1 = (y0 + 1) % blocksY;
        const s32 fy = static_cast<s32>(sy % blockH);
        for (u32 px = 0; px < width; ++px) {
            const u32 sx = px + blocksX * blockW - blockW / 2;
            const u32 x0 = (sx / blockW) % blocksX;
            const u32 x1 = (x0 + 1) % blocksX;
            const s32 fx = static_cast<s32>(sx % blockW);
            const s32 w00 = (static_cast<s32>(blockW) - fx) * (static_cast<s32>(blockH) - fy);
            const s32 w10 = fx * (static_cast<s32>(blockH) - fy);
            const s32 w01 = (static_cast<s32>(blockW) - fx) * fy;
            const s32 w11 = fx * fy;
            const s32 total = static_cast<s32>(blockW * blockH);
            const u32 at = (py % areaH) * areaW + (px % areaW);
            const s32 m = modulation[at];
            u8* out = rgba + (py * width + px) * 4;
            for (u32 c = 0; c < 4; ++c) {
                s32 value[2];
                for (u32 k = 0; k < 2; ++k) {
                    const s32 sum = colours[(y0 * blocksX + x0) * 2 + k].c[c] * w00
                                    + colours[(y0 * blocksX + x1) * 2 + k].c[c] * w10
                                    + colours[(y1 * blocksX + x0) * 2 + k].c[c] * w01
                                    + colours[(y1 * blocksX + x1) * 2 + k].c[c] * w11;
                    value[k] = (sum + total / 2) / total;
                }
                out[c] = static_cast<u8>((value[0] * (8 - m) + value[1] * m + 4) / 8);
            }
            if (punch[at])
                out[3] = 0;
        }
    }

    delete[] interp;
    delete[] punch;
    delete[] modulation;
    delete[] colours;
}

} // namespace video
} // namespace vuz
