/*
 * Turns an RGBA image into a texture file: a prefix, a header and the data of one or more levels.
 * writeNativeTexture() checks the image, encodes it and, if asked, its repeatedly halved copies,
 * and fills the header from the finished levels. Uncompressed formats are packed pixel by pixel.
 * PVRTC goes through PvrtcLevel, which fixes the two base colours of each block, lets the engine's
 * decoder stretch them over the level and then fits each pixel's modulation to that result, so
 * these steps depend on their order.
 */
#include "NativeTexture.h"

#include "ByteWriter.h"

#include "io/LittleEndian.h"
#include "video/PVRTCDecoder.h"

#include <algorithm>
#include <cstdlib>

namespace contentgen {

namespace {

bool isPVRTC(NativeTextureFormat format)
{
    return format == NativeTextureFormat::PVRTC2 || format == NativeTextureFormat::PVRTC4;
}

// Adding 127 rounds to the nearest step: 128 with maxOut 31 gives (3968 + 127) / 255 = 16, and 255
// gives 31.
std::uint32_t scale(std::uint8_t value, std::uint32_t maxOut) { return (value * maxOut + 127) / 255; }

struct PvrtcColour
{
    int c[4]; // r, g, b, a
};

// One field of a base colour's 16 bits: the channel it holds, where, how wide.
struct Field
{
    int channel;
    std::uint32_t shift, bits;
};

// Bit 0 of A's half is PVRTC's modulation mode flag, not colour. A's blue therefore starts at bit
// 1 and is one bit narrower than B's. No field covers the flag, so it stays 0.
const Field OpaqueA[] = {{0, 10, 5}, {1, 5, 5}, {2, 1, 4}};
const Field OpaqueB[] = {{0, 10, 5}, {1, 5, 5}, {2, 0, 5}};
const Field TranslucentA[] = {{3, 12, 3}, {0, 8, 4}, {1, 4, 4}, {2, 1, 3}};
const Field TranslucentB[] = {{3, 12, 3}, {0, 8, 4}, {1, 4, 4}, {2, 0, 4}};
const std::uint32_t OpaqueBit = 0x8000;

// What the engine's decoder makes of one half of a colour word.
PvrtcColour decodeBase(std::uint32_t half, bool isB)
{
    std::uint8_t a[4], b[4];
    // The decoder takes a whole colour word, A in the low half and B in the high one. The half not
    // asked for is 0 and its result is ignored.
    vuz::video::decodePVRTCColours(isB ? half << 16 : half, a, b);
    const std::uint8_t* c = isB ? b : a;
    return PvrtcColour{{c[0], c[1], c[2], c[3]}};
}

int squaredError(const PvrtcColour& x, const PvrtcColour& y)
{
    int sum = 0;
    for (int c = 0; c < 4; ++c)
        sum += (x.c[c] - y.c[c]) * (x.c[c] - y.c[c]);
    return sum;
}

// Each field takes the value the decoder turns into the closest 8-bit channel.
std::uint32_t quantiseBase(const PvrtcColour& in, bool opaque, bool isB)
{
    const Field* fields = opaque ? (isB ? OpaqueB : OpaqueA) : (isB ? TranslucentB : TranslucentA);
    const int count = opaque ? 3 : 4;
    // The opaque bit has to be in place before the search, because it tells the decoder which
    // field layout to read.
    std::uint32_t half = opaque ? OpaqueBit : 0;
    for (int i = 0; i < count; ++i) {
        const Field& f = fields[i];
        std::uint32_t best = 0;
        int bestError = 1 << 30;
        // Tries every value of the field, 32 for 5 bits, on top of the fields already settled.
        // Only the field's own channel is compared, so the fields can be chosen one after another.
        // On a tie the lower value stays.
        for (std::uint32_t v = 0; v < (1u << f.bits); ++v) {
            const int error = std::abs(decodeBase(half | v << f.shift, isB).c[f.channel] - in.c[f.channel]);
            if (error < bestError) {
                bestError = error;
                best = v;
            }
        }
        half |= best << f.shift;
    }
    return half;
}

// A base colour's 16 stored bits. Opaque colours have finer channels but no
// alpha below 255, translucent ones no alpha above 238: the closer one wins.
std::uint32_t packBase(const PvrtcColour& in, bool isB)
{
    const std::uint32_t opaque = quantiseBase(in, true, isB);
    const std::uint32_t translucent = quantiseBase(in, false, isB);
    // A tie goes to the opaque form. A pixel with alpha 255 loses at least 17 * 17 = 289 in the
    // translucent form through alpha alone.
    return squaredError(in, decodeBase(opaque, isB)) <= squaredError(in, decodeBase(translucent, isB)) ? opaque
                                                                                                     : translucent;
}

// One PVRTC level being encoded: its blocks in stored order.
class PvrtcLevel
{
public:
    // A level has at least 2 x 2 blocks: a 4 x 4 image at 4 bits gets an area of 8 x 8 and 32
    // bytes. Members are initialised in the order of their declaration, so BlockW and the block
    // counts must stay declared ahead of the areas and Data, which are computed from them.
    PvrtcLevel(const RgbaImage& image, bool twoBitsPerPixel)
        : Image(image), TwoBits(twoBitsPerPixel), BlockW(twoBitsPerPixel ? 8 : 4),
          BlocksX(std::max(image.Width / BlockW, 2u)), BlocksY(std::max(image.Height / BlockH, 2u)),
          AreaW(BlocksX * BlockW), AreaH(BlocksY * BlockH), Data(static_cast<std::size_t>(BlocksX) * BlocksY * 8)
    {
    }

    // The darkest and the brightest pixel of each block become its colours A and B.
    void chooseBaseColours()
    {
        for (std::uint32_t by = 0; by < BlocksY; ++by) {
            for (std::uint32_t bx = 0; bx < BlocksX; ++bx) {
                PvrtcColour low{}, high{};
                // Keys run from 0 to 3315, so the first pixel replaces both starting values.
                int lowKey = 1 << 30, highKey = -1;
                for (std::uint32_t y = 0; y < BlockH; ++y) {
                    for (std::uint32_t x = 0; x < BlockW; ++x) {
                        const PvrtcColour c = source(bx * BlockW + x, by * BlockH + y);
                        // One step of colour weighs as much as four of alpha: opaque black has the
                        // key 255, fully transparent white 3060 and opaque white 3315.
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
                // The second word of a block holds the colours, A low and B high. The first word
                // is left for the modulation.
                vuz::io::writeLE32(block(bx, by) + 4, packBase(low, false) | packBase(high, true) << 16);
            }
        }
    }

    // Every pixel shows colour A alone where all modulation values are 0 and
    // colour B alone where all are 1 (3 at 4 bits): the decoder's own
    // stretching of the base colours gives what each pixel can mix.
    bool decodeBaseImages(std::vector<std::uint8_t>& imageA, std::vector<std::uint8_t>& imageB)
    {
        imageA.resize(static_cast<std::size_t>(AreaW) * AreaH * 4);
        imageB.resize(imageA.size());
        // Both fills overwrite the first word of every block, so the real modulation can only be
        // written after this method. The colour words must already be there.
        setAllModulation(0);
        if (!vuz::video::decodePVRTC(Data.data(), AreaW, AreaH, TwoBits, imageA.data()))
            return false;
        setAllModulation(0xFFFFFFFFu);
        return vuz::video::decodePVRTC(Data.data(), AreaW, AreaH, TwoBits, imageB.data());
    }

    // Moves the blocks out and leaves the level without data, so this has to be the last call.
    std::vector<std::uint8_t> take() { return std::move(Data); }

    // Each pixel takes the weight whose mix of its A and B comes closest.
    void chooseModulation(const std::vector<std::uint8_t>& imageA, const std::vector<std::uint8_t>& imageB)
    {
        // Weights count eighths of colour B. With the mode flag at 0, a 2-bit block stores one bit
        // per pixel, so a pixel is either all A (0) or all B (8).
        static const int weights2[2] = {0, 8};
        const int* weights = TwoBits ? weights2 : vuz::video::PVRTC_MODULATION_WEIGHTS;
        const int weightCount = TwoBits ? 2 : 4;
        std::vector<std::uint32_t> words(static_cast<std::size_t>(BlocksX) * BlocksY, 0);
        for (std::uint32_t py = 0; py < AreaH; ++py) {
            for (std::uint32_t px = 0; px < AreaW; ++px) {
                const PvrtcColour want = source(px, py);
                const std::uint8_t* a = &imageA[(static_cast<std::size_t>(py) * AreaW + px) * 4];
                const std::uint8_t* b = &imageB[(static_cast<std::size_t>(py) * AreaW + px) * 4];
                std::uint32_t best = 0;
                // -1 marks that no weight has been tried yet. Later ones must be strictly closer,
                // so ties keep the lowest value.
                int bestError = -1;
                for (int v = 0; v < weightCount; ++v) {
                    PvrtcColour mixed{};
                    for (int c = 0; c < 4; ++c)
                        mixed.c[c] = vuz::video::modulatePVRTC(a[c], b[c], weights[v]);
                    const int error = squaredError(mixed, want);
                    if (bestError < 0 || error < bestError) {
                        bestError = error;
                        best = static_cast<std::uint32_t>(v);
                    }
                }
                const std::uint32_t x = px % BlockW, y = py % BlockH;
                // A block's pixels fill its word from the lowest bit, row by row. At 4 bits the
                // pixel x = 3, y = 2 lands at bit (2 * 4 + 3) * 2 = 22; at 2 bits the 8 x 4 pixels
                // take one bit each.
                words[(py / BlockH) * BlocksX + px / BlockW] |= best << (TwoBits ? y * 8 + x : (y * 4 + x) * 2);
            }
        }
        // The words were gathered row by row; block() moves each to its stored place.
        for (std::uint32_t by = 0; by < BlocksY; ++by)
            for (std::uint32_t bx = 0; bx < BlocksX; ++bx)
                vuz::io::writeLE32(block(bx, by), words[by * BlocksX + bx]);
    }

private:
    // Levels smaller than the minimum block area repeat, as the decoder wraps.
    PvrtcColour source(std::uint32_t x, std::uint32_t y) const
    {
        // A 4 x 4 image in an 8 x 8 area reads column 1 again for x = 5.
        const std::uint8_t* p = &Image.Pixels[((y % Image.Height) * Image.Width + (x % Image.Width)) * 4];
        return PvrtcColour{{p[0], p[1], p[2], p[3]}};
    }

    std::uint8_t* block(std::uint32_t bx, std::uint32_t by)
    {
        // Blocks are not stored row by row. Taking the index from the decoder's own function, at 8
        // bytes a block, keeps both sides in the same order.
        return &Data[vuz::video::getPVRTCBlockIndex(BlocksX, BlocksY, bx, by) * 8];
    }

    void setAllModulation(std::uint32_t word)
    {
        for (std::size_t at = 0; at < Data.size(); at += 8)
            vuz::io::writeLE32(&Data[at], word);
    }

    // Held by reference, so the image must outlive the level.
    const RgbaImage& Image;
    const bool TwoBits;
    static constexpr std::uint32_t BlockH = 4;
    const std::uint32_t BlockW, BlocksX, BlocksY, AreaW, AreaH;
    std::vector<std::uint8_t> Data;
};

// Why the image cannot be stored, or null when it can.
const char* imageProblem(const RgbaImage& image)
{
    if (image.Width == 0 || image.Height == 0)
        return "texture image is empty";
    // The encoders and halveImage() index Pixels without further checks and rely on this exact
    // size. The product is formed in size_t so that it does not wrap at 32 bits where size_t is
    // wider.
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
    // For the types written byte by byte the masks read the pixel as a little-endian number: red
    // goes out first in RGBA8888 and so has the lowest byte. Luminance uses the red mask. The
    // PVRTC types have no masks and fall to the zeros.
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
    // RGBA4444, RGBA5551, RGB565 and LA88 take two bytes a pixel.
    default: return 16;
    }
}

std::uint32_t nativeTextureLevelSize(NativeTextureFormat format, std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t bits = nativeTextureBitCount(format);
    // The plain product does not hold for small PVRTC levels: 1 x 1 at 4 bits would give 4 / 8 = 0
    // bytes, while the least four blocks take 32.
    if (!isPVRTC(format))
        return bits * width * height / 8;
    return vuz::video::getPVRTCLevelSize(width, height, format == NativeTextureFormat::PVRTC2);
}

std::vector<std::uint8_t> encodePVRTC(const RgbaImage& image, bool twoBitsPerPixel)
{
    // imageProblem() returns null for a good image. Powers of two also make every side of at least
    // a block's length a whole number of blocks.
    if (imageProblem(image) || !isPowerOfTwo(image.Width) || !isPowerOfTwo(image.Height))
        return {};
    PvrtcLevel level(image, twoBitsPerPixel);
    level.chooseBaseColours();
    std::vector<std::uint8_t> imageA, imageB;
    if (!level.decodeBaseImages(imageA, imageB))
        return {};
    level.chooseModulation(imageA, imageB);
    return level.take();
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
            // For example 255, 128, 0 with alpha 255 becomes 15, 8, 0, 15, stored as 0xF80F.
            out.put16(static_cast<std::uint16_t>(scale(r, 15) << 12 | scale(g, 15) << 8 | scale(b, 15) << 4
                                                 | scale(a, 15)));
            break;
        case NativeTextureFormat::RGBA5551:
            // Alpha has a single bit here, so 127 becomes fully transparent and 128 fully opaque.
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
        // The weights add up to 1000 and the 500 rounds: white stays 255, pure red gives (76245 +
        // 500) / 1000 = 76. LA88 adds the alpha as its second byte.
        case NativeTextureFormat::L8:
        case NativeTextureFormat::LA88:
            // Rec. 601 luma weights.
            out.put8(static_cast<std::uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000));
            if (format == NativeTextureFormat::LA88)
                out.put8(a);
            break;
        default:
            // An unknown format yields no bytes, which writeNativeTexture() reports as a level
            // that could not be encoded.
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
    // A side of 1 has no second pixel to average, so its step is 1: 8 x 1 becomes 4 x 1 from
    // pairs. With an odd side above 1 the last row or column is left out.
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
                // Half the count rounds to nearest: 10, 10, 11, 11 sum to 42 and give (42 + 2) / 4
                // = 11.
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
        // Each level is made from the one before until both sides are 1: 8 x 2 is followed by 4 x
        // 1, 2 x 1 and 1 x 1.
        while (level.Width > 1 || level.Height > 1) {
            level = halveImage(level);
            levels.push_back(encodeNativeTextureLevel(level, format));
        }
    }
    std::uint32_t dataSize = 0;
    for (const auto& level : levels) {
        // Checked before anything is written, since the header needs the total size of complete
        // levels.
        if (level.empty()) {
            if (error)
                *error = "texture level could not be encoded";
            return {};
        }
        dataSize += static_cast<std::uint32_t>(level.size());
    }

    bool alpha = false;
    // PVRTC has no alpha mask, so the pixels decide. Looking at the full-size image is enough,
    // because averages of 255 stay 255 in the smaller levels.
    if (isPVRTC(format))
        alpha = hasTranslucency(image);
    else
        alpha = masksOf(format).a != 0;
    const Masks masks = masksOf(format);

    ByteWriter out;
    // These 4 + 3 + 1 bytes are the prefix and are not counted in the header size.
    out.putText("BTEX");
    out.putText("pvr");
    out.put8(0);
    // From here to the final 1 the header has thirteen fields of 4 bytes, which makes the 52
    // stated in this first one. Height comes before width.
    out.put32(kPvrHeaderSize);
    out.put32(image.Height);
    out.put32(image.Width);
    // Counts the levels after the first, so a file without mipmaps has 0 and the 8 x 2 chain has
    // 3.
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
    // Levels follow in the order they were made, the largest first, with nothing between them.
    for (const auto& level : levels)
        bytes.insert(bytes.end(), level.begin(), level.end());
    return bytes;
}

} // namespace contentgen
