#include "NativeTexture.h"

#include "ByteWriter.h"

#include <algorithm>
#include <cstdlib>

namespace contentgen {

namespace {

bool isPVRTC(NativeTextureFormat format)
{
    return format == NativeTextureFormat::PVRTC2 || format == NativeTextureFormat::PVRTC4;
}

bool isPowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

std::uint32_t scale(std::uint8_t value, std::uint32_t maxOut) { return (value * maxOut + 127) / 255; }

int expand5(std::uint32_t v) { return static_cast<int>((v << 3) | (v >> 2)); }
int expand4(std::uint32_t v) { return static_cast<int>(v * 17); }
int expand3(std::uint32_t v) { return static_cast<int>((v * 255 + 3) / 7); }

// Picks the stored value whose expansion the decoder turns into the closest 8-bit value.
std::uint32_t nearest(int value, std::uint32_t bits, int (*expand)(std::uint32_t))
{
    std::uint32_t best = 0;
    int bestError = 1 << 30;
    for (std::uint32_t v = 0; v < (1u << bits); ++v) {
        const int error = std::abs(expand(v) - value);
        if (error < bestError) {
            bestError = error;
            best = v;
        }
    }
    return best;
}

// Opaque blue of colour A keeps 4 bits; the decoder widens it by repeating its top bit.
int expandBlue4(std::uint32_t v) { return expand5((v << 1) | (v >> 3)); }

struct Colour
{
    int c[4];
};

// Quantises a base colour; returns its 16 stored bits and sets what the decoder reads back.
std::uint32_t packBase(const Colour& in, bool opaque, bool isB, Colour& decoded)
{
    if (opaque) {
        const std::uint32_t r = nearest(in.c[0], 5, expand5);
        const std::uint32_t g = nearest(in.c[1], 5, expand5);
        decoded.c[0] = expand5(r);
        decoded.c[1] = expand5(g);
        decoded.c[3] = 255;
        if (isB) {
            const std::uint32_t b = nearest(in.c[2], 5, expand5);
            decoded.c[2] = expand5(b);
            return 0x8000 | r << 10 | g << 5 | b;
        }
        const std::uint32_t b = nearest(in.c[2], 4, expandBlue4);
        decoded.c[2] = expandBlue4(b);
        return 0x8000 | r << 10 | g << 5 | b << 1;
    }
    const std::uint32_t a = nearest(in.c[3], 3, expand3);
    const std::uint32_t r = nearest(in.c[0], 4, expand4);
    const std::uint32_t g = nearest(in.c[1], 4, expand4);
    decoded.c[0] = expand4(r);
    decoded.c[1] = expand4(g);
    decoded.c[3] = expand3(a);
    if (isB) {
        const std::uint32_t b = nearest(in.c[2], 4, expand4);
        decoded.c[2] = expand4(b);
        return a << 12 | r << 8 | g << 4 | b;
    }
    const std::uint32_t b = nearest(in.c[2], 3, expand3);
    decoded.c[2] = expand3(b);
    return a << 12 | r << 8 | g << 4 | b << 1;
}

// Morton order of blocks, y in the even bits, as the decoder reads them.
std::uint32_t twiddle(std::uint32_t blocksX, std::uint32_t blocksY, std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t minSide = std::min(blocksX, blocksY);
    std::uint32_t result = 0;
    std::uint32_t shift = 0;
    for (std::uint32_t bit = 1; bit < minSide; bit <<= 1, shift += 2) {
        if (y & bit)
            result |= 1u << shift;
        if (x & bit)
            result |= 1u << (shift + 1);
    }
    const std::uint32_t rest = (blocksY < blocksX ? x : y) >> (shift / 2);
    return result | (rest << shift);
}

// Why the image cannot be stored, or null when it can.
const char* imageProblem(const RgbaImage& image)
{
    if (image.Width == 0 || image.Height == 0)
        return "texture image is empty";
    if (image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4)
        return "texture pixel buffer does not match its size";
    return nullptr;
}

bool hasTranslucency(const RgbaImage& image)
{
    for (std::size_t i = 3; i < image.Pixels.size(); i += 4)
        if (image.Pixels[i] != 255)
            return true;
    return false;
}

struct Masks
{
    std::uint32_t r, g, b, a;
};

Masks masksOf(NativeTextureFormat format)
{
    switch (format) {
    case NativeTextureFormat::RGBA4444: return {0xF000, 0x0F00, 0x00F0, 0x000F};
    case NativeTextureFormat::RGBA5551: return {0xF800, 0x07C0, 0x003E, 0x0001};
    case NativeTextureFormat::RGBA8888: return {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    case NativeTextureFormat::RGB565: return {0xF800, 0x07E0, 0x001F, 0};
    case NativeTextureFormat::RGB888: return {0x0000FF, 0x00FF00, 0xFF0000, 0};
    case NativeTextureFormat::L8: return {0xFF, 0, 0, 0};
    case NativeTextureFormat::LA88: return {0x00FF, 0, 0, 0xFF00};
    default: return {0, 0, 0, 0};
    }
}

} // namespace

std::uint32_t nativeTextureBitCount(NativeTextureFormat format)
{
    switch (format) {
    case NativeTextureFormat::RGBA8888: return 32;
    case NativeTextureFormat::RGB888: return 24;
    case NativeTextureFormat::L8: return 8;
    case NativeTextureFormat::PVRTC2: return 2;
    case NativeTextureFormat::PVRTC4: return 4;
    default: return 16;
    }
}

std::uint32_t nativeTextureLevelSize(NativeTextureFormat format, std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t bits = nativeTextureBitCount(format);
    if (!isPVRTC(format))
        return bits * width * height / 8;
    const std::uint32_t blockW = format == NativeTextureFormat::PVRTC2 ? 8 : 4;
    const std::uint32_t blockH = 4;
    return bits * blockW * blockH * std::max(width / blockW, 2u) * std::max(height / blockH, 2u) / 8;
}

std::vector<std::uint8_t> encodePVRTC(const RgbaImage& image, bool twoBitsPerPixel)
{
    if (imageProblem(image) || !isPowerOfTwo(image.Width) || !isPowerOfTwo(image.Height))
        return {};
    const std::uint32_t blockW = twoBitsPerPixel ? 8 : 4;
    const std::uint32_t blockH = 4;
    const std::uint32_t blocksX = std::max(image.Width / blockW, 2u);
    const std::uint32_t blocksY = std::max(image.Height / blockH, 2u);
    const std::uint32_t areaW = blocksX * blockW;
    const std::uint32_t areaH = blocksY * blockH;
    const bool opaque = !hasTranslucency(image);

    // Levels smaller than the minimum block area repeat, as the decoder wraps.
    auto source = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = &image.Pixels[((y % image.Height) * image.Width + (x % image.Width)) * 4];
        return Colour{{p[0], p[1], p[2], p[3]}};
    };

    // The darkest and the brightest pixel of each block become its colours A and B.
    std::vector<Colour> decodedA(blocksX * blocksY), decodedB(blocksX * blocksY);
    std::vector<std::uint32_t> colourWords(blocksX * blocksY);
    for (std::uint32_t by = 0; by < blocksY; ++by) {
        for (std::uint32_t bx = 0; bx < blocksX; ++bx) {
            Colour low{}, high{};
            int lowKey = 1 << 30, highKey = -1;
            for (std::uint32_t y = 0; y < blockH; ++y) {
                for (std::uint32_t x = 0; x < blockW; ++x) {
                    const Colour c = source(bx * blockW + x, by * blockH + y);
                    const int key = (c.c[0] + c.c[1] + c.c[2]) * 4 + c.c[3];
                    if (key < lowKey) {
                        lowKey = key;
                        low = c;
                    }
                    if (key > highKey) {
                        highKey = key;
                        high = c;
                    }
                }
            }
            const std::uint32_t at = by * blocksX + bx;
            colourWords[at] = packBase(low, opaque, false, decodedA[at])
                              | packBase(high, opaque, true, decodedB[at]) << 16;
        }
    }

    std::vector<std::uint32_t> modWords(blocksX * blocksY, 0);
    static const int weights4[4] = {0, 3, 5, 8};
    static const int weights2[2] = {0, 8};
    const int* weights = twoBitsPerPixel ? weights2 : weights4;
    const int weightCount = twoBitsPerPixel ? 2 : 4;
    const int total = static_cast<int>(blockW * blockH);
    // Each pixel sees A and B blended from the four nearest block centres,
    // so modulation is chosen against those blended colours.
    for (std::uint32_t py = 0; py < areaH; ++py) {
        const std::uint32_t sy = py + areaH - blockH / 2;
        const std::uint32_t y0 = (sy / blockH) % blocksY;
        const std::uint32_t y1 = (y0 + 1) % blocksY;
        const int fy = static_cast<int>(sy % blockH);
        for (std::uint32_t px = 0; px < areaW; ++px) {
            const std::uint32_t sx = px + areaW - blockW / 2;
            const std::uint32_t x0 = (sx / blockW) % blocksX;
            const std::uint32_t x1 = (x0 + 1) % blocksX;
            const int fx = static_cast<int>(sx % blockW);
            const int w00 = (static_cast<int>(blockW) - fx) * (static_cast<int>(blockH) - fy);
            const int w10 = fx * (static_cast<int>(blockH) - fy);
            const int w01 = (static_cast<int>(blockW) - fx) * fy;
            const int w11 = fx * fy;
            Colour a{}, b{};
            for (int c = 0; c < 4; ++c) {
                auto blend = [&](const std::vector<Colour>& base) {
                    const int sum = base[y0 * blocksX + x0].c[c] * w00 + base[y0 * blocksX + x1].c[c] * w10
                                    + base[y1 * blocksX + x0].c[c] * w01 + base[y1 * blocksX + x1].c[c] * w11;
                    return (sum + total / 2) / total;
                };
                a.c[c] = blend(decodedA);
                b.c[c] = blend(decodedB);
            }
            const Colour want = source(px, py);
            int best = 0;
            long bestError = -1;
            for (int v = 0; v < weightCount; ++v) {
                const int m = weights[v];
                long error = 0;
                for (int c = 0; c < 4; ++c) {
                    const int d = (a.c[c] * (8 - m) + b.c[c] * m + 4) / 8 - want.c[c];
                    error += d * d;
                }
                if (bestError < 0 || error < bestError) {
                    bestError = error;
                    best = v;
                }
            }
            const std::uint32_t x = px % blockW, y = py % blockH;
            std::uint32_t& word = modWords[(py / blockH) * blocksX + px / blockW];
            if (twoBitsPerPixel)
                word |= static_cast<std::uint32_t>(best) << (y * 8 + x);
            else
                word |= static_cast<std::uint32_t>(best) << ((y * 4 + x) * 2);
        }
    }

    std::vector<std::uint8_t> data(static_cast<std::size_t>(blocksX) * blocksY * 8);
    for (std::uint32_t by = 0; by < blocksY; ++by) {
        for (std::uint32_t bx = 0; bx < blocksX; ++bx) {
            std::uint8_t* block = &data[twiddle(blocksX, blocksY, bx, by) * 8];
            const std::uint32_t mod = modWords[by * blocksX + bx];
            const std::uint32_t col = colourWords[by * blocksX + bx];
            for (int i = 0; i < 4; ++i) {
                block[i] = static_cast<std::uint8_t>(mod >> (8 * i));
                block[4 + i] = static_cast<std::uint8_t>(col >> (8 * i));
            }
        }
    }
    return data;
}

std::vector<std::uint8_t> encodeNativeTextureLevel(const RgbaImage& image, NativeTextureFormat format)
{
    if (imageProblem(image))
        return {};
    if (isPVRTC(format))
        return encodePVRTC(image, format == NativeTextureFormat::PVRTC2);
    ByteWriter out;
    for (std::size_t i = 0; i < image.Pixels.size(); i += 4) {
        const std::uint8_t r = image.Pixels[i], g = image.Pixels[i + 1], b = image.Pixels[i + 2],
                           a = image.Pixels[i + 3];
        switch (format) {
        case NativeTextureFormat::RGBA4444:
            out.put16(static_cast<std::uint16_t>(scale(r, 15) << 12 | scale(g, 15) << 8 | scale(b, 15) << 4
                                                 | scale(a, 15)));
            break;
        case NativeTextureFormat::RGBA5551:
            out.put16(static_cast<std::uint16_t>(scale(r, 31) << 11 | scale(g, 31) << 6 | scale(b, 31) << 1
                                                 | (a >= 128 ? 1u : 0u)));
            break;
        case NativeTextureFormat::RGB565:
            out.put16(static_cast<std::uint16_t>(scale(r, 31) << 11 | scale(g, 63) << 5 | scale(b, 31)));
            break;
        case NativeTextureFormat::RGBA8888:
            out.put8(r);
            out.put8(g);
            out.put8(b);
            out.put8(a);
            break;
        case NativeTextureFormat::RGB888:
            out.put8(r);
            out.put8(g);
            out.put8(b);
            break;
        case NativeTextureFormat::L8:
        case NativeTextureFormat::LA88:
            // Rec. 601 luma weights.
            out.put8(static_cast<std::uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000));
            if (format == NativeTextureFormat::LA88)
                out.put8(a);
            break;
        default:
            return {};
        }
    }
    return out.take();
}

RgbaImage halveImage(const RgbaImage& image)
{
    if (imageProblem(image))
        return RgbaImage();
    RgbaImage half;
    half.Width = std::max(image.Width / 2, 1u);
    half.Height = std::max(image.Height / 2, 1u);
    half.Pixels.resize(static_cast<std::size_t>(half.Width) * half.Height * 4);
    const std::uint32_t stepX = image.Width > 1 ? 2 : 1;
    const std::uint32_t stepY = image.Height > 1 ? 2 : 1;
    for (std::uint32_t y = 0; y < half.Height; ++y) {
        for (std::uint32_t x = 0; x < half.Width; ++x) {
            for (std::uint32_t c = 0; c < 4; ++c) {
                std::uint32_t sum = 0;
                for (std::uint32_t dy = 0; dy < stepY; ++dy)
                    for (std::uint32_t dx = 0; dx < stepX; ++dx)
                        sum += image.Pixels[((y * stepY + dy) * image.Width + x * stepX + dx) * 4 + c];
                const std::uint32_t count = stepX * stepY;
                half.Pixels[(y * half.Width + x) * 4 + c] = static_cast<std::uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return half;
}

std::vector<std::uint8_t> writeNativeTexture(const RgbaImage& image, NativeTextureFormat format, bool mipmaps,
                                             std::string* error)
{
    const char* problem = imageProblem(image);
    if (!problem && isPVRTC(format) && (!isPowerOfTwo(image.Width) || !isPowerOfTwo(image.Height)))
        problem = "PVRTC texture sides must be powers of two";
    if (problem) {
        if (error)
            *error = problem;
        return {};
    }

    std::vector<std::vector<std::uint8_t>> levels;
    levels.push_back(encodeNativeTextureLevel(image, format));
    if (mipmaps) {
        RgbaImage level = image;
        while (level.Width > 1 || level.Height > 1) {
            level = halveImage(level);
            levels.push_back(encodeNativeTextureLevel(level, format));
        }
    }
    std::uint32_t dataSize = 0;
    for (const auto& level : levels)
        dataSize += static_cast<std::uint32_t>(level.size());

    bool alpha = false;
    if (isPVRTC(format))
        alpha = hasTranslucency(image);
    else
        alpha = masksOf(format).a != 0;
    const Masks masks = masksOf(format);

    ByteWriter out;
    out.putText("BTEX");
    out.putText("pvr");
    out.put8(0);
    out.put32(kPvrHeaderSize);
    out.put32(image.Height);
    out.put32(image.Width);
    out.put32(static_cast<std::uint32_t>(levels.size() - 1));
    out.put32(static_cast<std::uint32_t>(format) | (alpha ? kPvrAlphaFlag : 0));
    out.put32(dataSize);
    out.put32(nativeTextureBitCount(format));
    out.put32(masks.r);
    out.put32(masks.g);
    out.put32(masks.b);
    out.put32(masks.a);
    out.putText("PVR!");
    out.put32(1);
    std::vector<std::uint8_t> bytes = out.take();
    for (const auto& level : levels)
        bytes.insert(bytes.end(), level.begin(), level.end());
    return bytes;
}

} // namespace contentgen
