// Native texture files as the tool writes them: header fields and level
// sizes per format, uncompressed files uploaded by the engine's own loader
// and read back exactly, and PVRTC data decoded by the engine's decoder.

#include "contentgen/NativeTexture.h"

#include "../engine/video/GLDriverFixture.h"
#include "../engine/video/TextureReadback.h"

#include "io/IReadFile.h"
#include "video/COpenGLESTexture.h"
#include "video/PVRTCDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

using namespace contentgen;

namespace {

// Checks contentgen's texture writer from three sides: raw header bytes, a decode of the stored
// blocks, and a load through COpenGLESTexture. Test pictures come from flatImage or makeImage, go
// through writeNativeTexture, and the resulting bytes are read by le32, decodeLevel0 or the
// fixture's load. The layout relied on is an 8-byte prefix, a 52-byte header whose fields start at
// byte 8, and pixel data from byte 60, largest level first. PVRTC is lossy, so its decoded pixels
// are held to a tolerance, while uncompressed formats must match exactly. Only the tests on
// NativeTextureWriterGL use the GL driver.
std::uint32_t le32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8
           | static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

struct Rgba
{
    int r, g, b, a;
};

// Calls colourAt once per pixel, row by row from y = 0, and appends r, g, b, a, so pixel (x, y)
// starts at byte (y * width + x) * 4. colourAt is a plain function pointer, so a lambda passed
// here cannot capture anything. The casts keep only the low 8 bits: a channel of 256 would be
// stored as 0, so callers stay within 0..255.
RgbaImage makeImage(std::uint32_t width, std::uint32_t height, Rgba (*colourAt)(std::uint32_t, std::uint32_t))
{
    RgbaImage image;
    image.Width = width;
    image.Height = height;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Rgba c = colourAt(x, y);
            image.Pixels.push_back(static_cast<std::uint8_t>(c.r));
            image.Pixels.push_back(static_cast<std::uint8_t>(c.g));
            image.Pixels.push_back(static_cast<std::uint8_t>(c.b));
            image.Pixels.push_back(static_cast<std::uint8_t>(c.a));
        }
    }
    return image;
}

// With one colour everywhere the pixel order cannot matter, so tests using this check sizes, flags
// and colour precision; placement is left to the makeImage pictures.
RgbaImage flatImage(std::uint32_t width, std::uint32_t height, Rgba colour)
{
    RgbaImage image;
    image.Width = width;
    image.Height = height;
    for (std::uint32_t i = 0; i < width * height; ++i) {
        image.Pixels.push_back(static_cast<std::uint8_t>(colour.r));
        image.Pixels.push_back(static_cast<std::uint8_t>(colour.g));
        image.Pixels.push_back(static_cast<std::uint8_t>(colour.b));
        image.Pixels.push_back(static_cast<std::uint8_t>(colour.a));
    }
    return image;
}

// Largest per-channel difference between a decoded level and its source.
int worstDifference(const std::vector<std::uint8_t>& decoded, const RgbaImage& source)
{
    // The loop runs over the source's bytes, so decoded must hold at least as many. Alpha counts
    // like a colour channel.
    int worst = 0;
    for (std::size_t i = 0; i < source.Pixels.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(decoded[i]) - static_cast<int>(source.Pixels[i])));
    return worst;
}

// Mean per-channel difference, for pictures no two-colour block can match exactly.
double meanDifference(const std::vector<std::uint8_t>& decoded, const RgbaImage& source)
{
    // One channel off by 8 adds only 8 / 4096 to the mean of a 32 x 32 picture, so this catches
    // errors spread over whole blocks, not lone pixels. The source must not be empty, or the
    // division below is 0 / 0.
    double sum = 0;
    for (std::size_t i = 0; i < source.Pixels.size(); ++i)
        sum += std::abs(static_cast<int>(decoded[i]) - static_cast<int>(source.Pixels[i]));
    return sum / static_cast<double>(source.Pixels.size());
}

// Skips the 60 bytes in front of the data and decodes the first stored level, ignoring later ones.
// The sides and twoBits come from the caller, not from the header, so they must match what was
// written. The file's length is not checked, so the empty result of a refused image must not be
// passed in.
std::vector<std::uint8_t> decodeLevel0(const std::vector<std::uint8_t>& file, std::uint32_t width,
                                       std::uint32_t height, bool twoBits)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    vuz::video::decodePVRTC(file.data() + 60, width, height, twoBits, rgba.data());
    return rgba;
}

TEST(NativeTextureWriter, HeaderFieldsAndLevelSizesPerFormat)
{
    struct Case
    {
        NativeTextureFormat format;
        std::uint32_t width, height;
        std::uint32_t bitCount;
        std::uint32_t levelSize;
    };
    // Uncompressed sizes are pixels times bytes with no row padding: 6 x 4 is 24 pixels, so 16
    // bits give 48 and 24 bits give 72. PVRTC packs 8-byte blocks of 4 x 4 pixels at four bits or
    // 8 x 4 at two: 16 x 8 is 4 x 2 blocks, 64 bytes, at four bits, but 2 x 2 blocks, 32 bytes, at
    // two.
    const Case cases[] = {
        {NativeTextureFormat::RGBA8888, 6, 4, 32, 96},
        {NativeTextureFormat::RGBA4444, 6, 4, 16, 48},
        {NativeTextureFormat::RGBA5551, 6, 4, 16, 48},
        {NativeTextureFormat::RGB565, 6, 4, 16, 48},
        {NativeTextureFormat::RGB888, 6, 4, 24, 72},
        {NativeTextureFormat::L8, 6, 4, 8, 24},
        {NativeTextureFormat::LA88, 6, 4, 16, 48},
        {NativeTextureFormat::PVRTC4, 16, 8, 4, 64},
        {NativeTextureFormat::PVRTC4, 8, 8, 4, 32},
        {NativeTextureFormat::PVRTC4, 4, 4, 4, 32}, // at least 2 x 2 blocks
        {NativeTextureFormat::PVRTC2, 16, 16, 2, 64},
        {NativeTextureFormat::PVRTC2, 16, 8, 2, 32},
        {NativeTextureFormat::PVRTC2, 4, 4, 2, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        SCOPED_TRACE(c.width);
        const std::vector<std::uint8_t> file =
            writeNativeTexture(flatImage(c.width, c.height, {90, 120, 150, 255}), c.format);
        // Ends the test on a mismatch, because the checks below read up to byte 55 and would run
        // off the end of a short or empty result.
        ASSERT_EQ(file.size(), 60u + c.levelSize);
        EXPECT_EQ(std::memcmp(file.data(), "BTEX", 4), 0);
        EXPECT_EQ(std::memcmp(file.data() + 4, "pvr\0", 4), 0);
        EXPECT_EQ(le32(file, 8), 52u);
        EXPECT_EQ(le32(file, 12), c.height);
        EXPECT_EQ(le32(file, 16), c.width);
        EXPECT_EQ(le32(file, 20), 0u);
        // Only the low byte is the format. The bits above it carry flags such as alpha, which have
        // a test of their own.
        EXPECT_EQ(le32(file, 24) & 0xFF, static_cast<std::uint32_t>(c.format));
        EXPECT_EQ(le32(file, 28), file.size() - 60);
        EXPECT_EQ(le32(file, 32), c.bitCount);
        EXPECT_EQ(std::memcmp(file.data() + 52, "PVR!", 4), 0);
        EXPECT_EQ(nativeTextureLevelSize(c.format, c.width, c.height), c.levelSize);
        if (c.format == NativeTextureFormat::PVRTC2 || c.format == NativeTextureFormat::PVRTC4) {
            // Ties the size written by hand above to the engine's own calculation, so that the
            // tool and the engine cannot drift apart unnoticed.
            EXPECT_EQ(c.levelSize, vuz::video::getPVRTCLevelSize(c.width, c.height,
                                                                 c.format == NativeTextureFormat::PVRTC2));
        }
    }
}

// The flat colour {1, 2, 3, 4} lets one comparison cover four channels: weighted by 1, 10, 100 and
// 1000 they add up to 1 + 20 + 300 + 4000 = 4321.
TEST(NativeTextureWriter, MipmapsStoreEveryLevelDownToOnePixel)
{
    // 8x4, 4x2, 2x1, 1x1 at 4 bytes a pixel.
    const std::vector<std::uint8_t> rgba =
        writeNativeTexture(flatImage(8, 4, {1, 2, 3, 4}), NativeTextureFormat::RGBA8888, true);
    // The field counts the levels below the top one: four stored levels give 3, and a file without
    // mipmaps gives 0.
    EXPECT_EQ(le32(rgba, 20), 3u);
    EXPECT_EQ(rgba.size(), 60u + (32 + 8 + 2 + 1) * 4);
    EXPECT_EQ(le32(rgba, 28), rgba.size() - 60);
    // The box filter keeps a flat picture flat in every level.
    for (std::size_t i = 60; i < rgba.size(); i += 4)
        EXPECT_EQ(rgba[i] + rgba[i + 1] * 10 + rgba[i + 2] * 100 + rgba[i + 3] * 1000, 4321);

    // PVRTC levels never shrink below 2 x 2 blocks: 8x8 down to 1x1 is four 32-byte levels.
    const std::vector<std::uint8_t> pvrtc =
        writeNativeTexture(flatImage(8, 8, {1, 2, 3, 255}), NativeTextureFormat::PVRTC4, true);
    EXPECT_EQ(le32(pvrtc, 20), 3u);
    EXPECT_EQ(pvrtc.size(), 60u + 4 * 32);

    // Two pixels shrink to one while the height stays at 1 instead of reaching 0. Channels are
    // averaged separately with halves rounded up: (0 + 255) / 2 = 127.5 becomes 128, (100 + 200) /
    // 2 is 150, and alpha (255 + 1) / 2 is 128. Colour is not weighted by alpha, or red would stay
    // close to the 0 of the opaque pixel.
    const RgbaImage half = halveImage(makeImage(2, 1, [](std::uint32_t x, std::uint32_t) {
        return x == 0 ? Rgba{0, 100, 255, 255} : Rgba{255, 200, 0, 1};
    }));
    ASSERT_EQ(half.Width, 1u);
    ASSERT_EQ(half.Height, 1u);
    EXPECT_EQ(half.Pixels, (std::vector<std::uint8_t>{128, 150, 128, 128}));
}

// The flag is bit 0x8000 above the format byte, so 0x8019 is format 0x19 with alpha. For PVRTC a
// single step below opaque, 254, is enough to set it. RGBA8888 carries it even for an opaque
// picture and RGB565 lacks it even for a translucent one. The whole field is compared, so a stray
// flag fails too.
TEST(NativeTextureWriter, AlphaFlagFollowsTranslucencyForPVRTCAndTheTypeOtherwise)
{
    const RgbaImage opaque = flatImage(8, 8, {10, 20, 30, 255});
    const RgbaImage translucent = flatImage(8, 8, {10, 20, 30, 254});
    EXPECT_EQ(le32(writeNativeTexture(opaque, NativeTextureFormat::PVRTC4), 24), 0x19u);
    EXPECT_EQ(le32(writeNativeTexture(translucent, NativeTextureFormat::PVRTC4), 24), 0x8019u);
    EXPECT_EQ(le32(writeNativeTexture(translucent, NativeTextureFormat::PVRTC2), 24), 0x8018u);
    EXPECT_EQ(le32(writeNativeTexture(opaque, NativeTextureFormat::RGBA8888), 24), 0x8012u);
    EXPECT_EQ(le32(writeNativeTexture(translucent, NativeTextureFormat::RGB565), 24), 0x13u);
}

TEST(NativeTextureWriter, RefusesImagesItCannotStore)
{
    struct Case {
        RgbaImage image;
        NativeTextureFormat format;
        const char* why;
    };
    // 4 x 4 pixels need 64 bytes; dropping one leaves 63, a buffer that no longer fits the stated
    // sides.
    RgbaImage short_ = flatImage(4, 4, {0, 0, 0, 255});
    short_.Pixels.pop_back();
    const Case cases[] = {
        {RgbaImage(), NativeTextureFormat::RGBA8888, "texture image is empty"},
        {short_, NativeTextureFormat::RGBA8888, "texture pixel buffer does not match its size"},
        {flatImage(12, 8, {0, 0, 0, 255}), NativeTextureFormat::PVRTC4, "PVRTC texture sides must be powers of two"},
        {flatImage(8, 6, {0, 0, 0, 255}), NativeTextureFormat::PVRTC2, "PVRTC texture sides must be powers of two"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous refusal cannot satisfy the check.
        std::string error;
        EXPECT_TRUE(writeNativeTexture(c.image, c.format, false, &error).empty()) << c.why;
        EXPECT_EQ(error, c.why);
    }
    // The same kind of sides pass in RGB565: the power-of-two rule belongs to PVRTC alone. The
    // error pointer is optional and left out here.
    EXPECT_FALSE(writeNativeTexture(flatImage(12, 6, {0, 0, 0, 255}), NativeTextureFormat::RGB565).empty());
}

TEST(NativeTextureWriter, PVRTCFlatColoursDecodeClose)
{
    struct Case
    {
        bool twoBits;
        std::uint32_t width, height;
        Rgba colour;
    };
    // The alpha values follow from the widening: a 3-bit 4 becomes 8 of 15, and 8 * 17 = 136; the
    // highest, 7, becomes 14, and 14 * 17 = 238.
    const Case cases[] = {
        {false, 16, 16, {200, 100, 50, 255}},
        {true, 16, 16, {200, 100, 50, 255}},
        {false, 32, 8, {17, 240, 128, 255}},
        {true, 8, 32, {17, 240, 128, 255}},
        {false, 4, 4, {60, 70, 80, 255}}, // smaller than the 2 x 2 block minimum
        {true, 2, 2, {60, 70, 80, 255}},
        // Translucent colours keep 3 alpha bits, widened through 4: 136 is
        // one of their values, 230 lies 8 from 238, the highest.
        {false, 16, 16, {100, 150, 200, 136}},
        {true, 16, 16, {100, 150, 200, 136}},
        {false, 16, 16, {90, 200, 30, 230}},
        {true, 16, 16, {90, 200, 30, 230}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.twoBits << " " << c.width << "x" << c.height);
        const RgbaImage image = flatImage(c.width, c.height, c.colour);
        const std::vector<std::uint8_t> file =
            writeNativeTexture(image, c.twoBits ? NativeTextureFormat::PVRTC2 : NativeTextureFormat::PVRTC4);
        // The limit of 9 leaves room for alpha 230 stored as 238, which is off by 8, and for the
        // rounding of colours to few bits.
        EXPECT_LE(worstDifference(decodeLevel0(file, c.width, c.height, c.twoBits), image), 9);
    }
}

TEST(NativeTextureWriter, PVRTCOpaqueAreasOfTranslucentPicturesStayOpaque)
{
    // Translucent colours reach alpha 238 at most: a picture with see-through
    // parts must still store its solid parts in opaque colours.
    const RgbaImage picture = makeImage(32, 32, [](std::uint32_t x, std::uint32_t y) {
        return x < 16 ? Rgba{0, 0, 0, 0} : Rgba{static_cast<int>(x * 8), static_cast<int>(y * 8), 90, 255};
    });
    for (bool twoBits : {false, true}) {
        SCOPED_TRACE(twoBits);
        const std::vector<std::uint8_t> file =
            writeNativeTexture(picture, twoBits ? NativeTextureFormat::PVRTC2 : NativeTextureFormat::PVRTC4);
        // The flag describes the whole picture, so the clear left half sets it although the right
        // half is solid.
        EXPECT_EQ(le32(file, 24) & kPvrAlphaFlag, kPvrAlphaFlag);
        const std::vector<std::uint8_t> rgba = decodeLevel0(file, 32, 32, twoBits);
        // Away from the edge, whose blocks the stretching blends with the clear half.
        for (std::uint32_t y = 0; y < 32; ++y) {
            // Two-bit blocks are 8 pixels wide with centres at 4, 12, 20 and 28, and colours are
            // blended between neighbouring centres. Columns 20 to 27 therefore draw only on blocks
            // of the solid half, and 4 to 11, checked through x - 16, only on the clear half.
            // Widening the range would bring in blended alpha.
            for (std::uint32_t x = 20; x < 28; ++x) {
                EXPECT_EQ(rgba[(y * 32 + x) * 4 + 3], 255) << x << "," << y;
                EXPECT_EQ(rgba[(y * 32 + x - 16) * 4 + 3], 0) << x - 16 << "," << y;
            }
        }
    }
}

TEST(NativeTextureWriter, PVRTCTwoColourStripesDecodeClose)
{
    // Two-pixel stripes put both colours in every block, so the modulation
    // alone has to separate them.
    const RgbaImage vertical = makeImage(32, 16, [](std::uint32_t x, std::uint32_t) {
        // x / 2 groups the columns in pairs: 0 and 1 are blue, 2 and 3 red, so a block 4 pixels
        // wide holds two columns of each.
        return (x / 2) % 2 ? Rgba{230, 40, 30, 255} : Rgba{20, 60, 200, 255};
    });
    const RgbaImage horizontal = makeImage(16, 32, [](std::uint32_t, std::uint32_t y) {
        return (y / 2) % 2 ? Rgba{250, 250, 250, 255} : Rgba{0, 0, 0, 255};
    });
    // Single-pixel changes are the hardest case at two bits: the mode that stores every other
    // pixel and averages the rest would see just one of the two colours, so each pixel needs its
    // own bit.
    const RgbaImage checker = makeImage(16, 16, [](std::uint32_t x, std::uint32_t y) {
        return (x + y) % 2 ? Rgba{240, 200, 40, 255} : Rgba{30, 90, 60, 255};
    });
    for (const RgbaImage* image : {&vertical, &horizontal, &checker}) {
        for (bool twoBits : {false, true}) {
            SCOPED_TRACE(testing::Message() << image->Width << "x" << image->Height << " two bits " << twoBits);
            const std::vector<std::uint8_t> file =
                writeNativeTexture(*image, twoBits ? NativeTextureFormat::PVRTC2 : NativeTextureFormat::PVRTC4);
            EXPECT_LE(worstDifference(decodeLevel0(file, image->Width, image->Height, twoBits), *image), 9);
        }
    }
}

// Feeds written bytes to the engine's texture class as an in-memory file. load hands its caller a
// texture reference that the caller must drop, and one texture is finished with before the next is
// loaded.
class NativeTextureWriterGL : public test::GLDriverTest
{
protected:
    vuz::video::COpenGLESTexture* load(const std::vector<std::uint8_t>& bytes)
    {
        // Callers pass temporaries that die at the end of their statement, while the texture lives
        // on, so the file is opened on this member copy.
        Storage = bytes;
        vuz::io::IReadFile* file = vuz::io::createMemoryReadFile(
            Storage.data(), static_cast<vuz::s32>(Storage.size()), "written.btex", false);
        auto* texture = new vuz::video::COpenGLESTexture(file, "Written", Driver);
        // Gives up this function's own reference to the file; the texture's constructor has run by
        // now.
        file->drop();
        return texture;
    }

    // Backs the memory file made by load. The next load overwrites it, so nothing may still be
    // reading the earlier bytes by then.
    std::vector<std::uint8_t> Storage;
};

TEST_F(NativeTextureWriterGL, UncompressedFilesLoadBackPixelExact)
{
    struct Case
    {
        NativeTextureFormat format;
        Rgba source[4]; // 2 x 2, first row first
        Rgba expected[4];
    };
    // The sources are picked so that the expected values are exact. RGBA4444 uses multiples of 17,
    // since 17 is stored as 1 and widened back to 17; RGBA5551 and RGB565 use only 0 and 255 for
    // colours. One alpha bit turns 200 into 255 and 100 into 0. Formats without alpha must read
    // back 255 whatever the source held, as with the 0, 9 and 7 of RGB888.
    const Case cases[] = {
        {NativeTextureFormat::RGBA8888,
         {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}, {130, 140, 150, 160}},
         {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}, {130, 140, 150, 160}}},
        {NativeTextureFormat::RGB888,
         {{1, 2, 3, 0}, {4, 5, 6, 9}, {7, 8, 9, 255}, {10, 11, 12, 7}},
         {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {10, 11, 12, 255}}},
        {NativeTextureFormat::RGBA4444,
         {{255, 0, 0, 255}, {0, 255, 0, 0}, {17, 34, 51, 68}, {255, 255, 255, 255}},
         {{255, 0, 0, 255}, {0, 255, 0, 0}, {17, 34, 51, 68}, {255, 255, 255, 255}}},
        {NativeTextureFormat::RGBA5551,
         {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 200}, {255, 255, 255, 100}},
         {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 255}, {255, 255, 255, 0}}},
        {NativeTextureFormat::RGB565,
         {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 255}, {255, 255, 255, 255}},
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}},
        {NativeTextureFormat::L8,
         {{0, 0, 0, 255}, {85, 85, 85, 0}, {170, 170, 170, 255}, {255, 255, 255, 255}},
         {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}}},
        {NativeTextureFormat::LA88,
         {{10, 10, 10, 20}, {30, 30, 30, 40}, {50, 50, 50, 60}, {70, 70, 70, 80}},
         {{10, 10, 10, 20}, {30, 30, 30, 40}, {50, 50, 50, 60}, {70, 70, 70, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        RgbaImage image;
        image.Width = 2;
        image.Height = 2;
        for (const Rgba& p : c.source)
            for (int v : {p.r, p.g, p.b, p.a})
                image.Pixels.push_back(static_cast<std::uint8_t>(v));
        vuz::video::COpenGLESTexture* texture = load(writeNativeTexture(image, c.format));
        ASSERT_TRUE(texture->isValid());
        EXPECT_EQ(texture->getSize(), vuz::core::dimension2d<vuz::s32>(2, 2));
        // Drawn at the texture's own 2 x 2 size, so that one texel lands on one pixel and
        // filtering has nothing to mix.
        test::drawTextureToViewport(texture->getOpenGLTextureName(), 2, 2);
        for (int i = 0; i < 4; ++i) {
            // Index 2 is column 0, row 1. The rows differ in colour, so a picture loaded upside
            // down fails as well.
            const test::Pixel p = test::readPixel(i % 2, i / 2);
            const Rgba& e = c.expected[i];
            EXPECT_TRUE(p.r == e.r && p.g == e.g && p.b == e.b && p.a == e.a)
                << "pixel " << i << " is " << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a);
        }
        texture->drop();
    }
}

// Checks acceptance, not pixels: the files must load as valid, the mipmapped one must report its
// levels, and PVRTC must keep its size.
TEST_F(NativeTextureWriterGL, MipmappedAndPVRTCFilesAreAccepted)
{
    Driver->setOption(vuz::video::OPTION_TEXTURE_MIPMAPS, true);
    vuz::video::COpenGLESTexture* mipmapped =
        load(writeNativeTexture(flatImage(8, 4, {1, 2, 3, 4}), NativeTextureFormat::RGBA4444, true));
    EXPECT_TRUE(mipmapped->isValid());
    EXPECT_TRUE(mipmapped->hasMipMaps());
    mipmapped->drop();

    // Five levels, 16 x 16 down to 1 x 1. At four bits that is 128 bytes and four times the
    // 32-byte minimum, 256 in all; at two bits 64 + 128 = 192.
    for (NativeTextureFormat format : {NativeTextureFormat::PVRTC4, NativeTextureFormat::PVRTC2}) {
        vuz::video::COpenGLESTexture* texture =
            load(writeNativeTexture(flatImage(16, 16, {200, 100, 50, 255}), format, true));
        EXPECT_TRUE(texture->isValid());
        EXPECT_EQ(texture->getSize(), vuz::core::dimension2d<vuz::s32>(16, 16));
        texture->drop();
    }
}

// A ramp up and down again, so the picture tiles: PVRTC blends the colours
// of blocks on opposite edges.
int tent(std::uint32_t at, std::uint32_t period)
{
    // With a period of 32, at 0 gives 0, at 8 gives 510 * 8 / 32 = 127 and so 255 - 128 = 127, at
    // 16 gives the peak of 255, and at 31 gives 16. The cast to int comes before the subtraction,
    // which would wrap in unsigned arithmetic on the rising half.
    return 255 - std::abs(static_cast<int>(2 * 255 * at / period) - 255);
}

TEST(NativeTextureWriter, PVRTCGradientsKeepEveryBlockInPlace)
{
    // Every block differs here, so a block stored at the wrong twiddled
    // position shows up as a large error; square and both oblong shapes use
    // different twiddle rules.
    const RgbaImage square = makeImage(32, 32, [](std::uint32_t x, std::uint32_t y) {
        return Rgba{tent(x, 32), tent(y, 32), 128, 255};
    });
    const RgbaImage wide = makeImage(64, 16, [](std::uint32_t x, std::uint32_t y) {
        return Rgba{tent(x, 64), 64, tent(y, 16), 255};
    });
    const RgbaImage tall = makeImage(16, 64, [](std::uint32_t x, std::uint32_t y) {
        return Rgba{200, tent(y, 64), tent(x, 16), 255};
    });
    // At four bits the pictures are 8 x 8, 16 x 4 and 4 x 16 blocks. Two-bit blocks are twice as
    // wide, so the same pictures become 4 x 8, 8 x 4 and 2 x 16 and exercise other block orders.
    for (const RgbaImage* image : {&square, &wide, &tall}) {
        for (bool twoBits : {false, true}) {
            SCOPED_TRACE(testing::Message() << image->Width << "x" << image->Height << " two bits " << twoBits);
            const std::vector<std::uint8_t> file =
                writeNativeTexture(*image, twoBits ? NativeTextureFormat::PVRTC2 : NativeTextureFormat::PVRTC4);
            // One modulation bit a pixel follows a ramp far more coarsely.
            EXPECT_LE(meanDifference(decodeLevel0(file, image->Width, image->Height, twoBits), *image),
                      twoBits ? 20.0 : 8.0);
        }
    }
}

} // namespace
