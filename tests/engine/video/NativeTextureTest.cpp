// Native texture files ("BTEX" + PVR version 2) on the headless GL ES 1.1
// context: every uncompressed type read back exactly, PVRTC decoded in
// software, and malformed files refused without a GL texture left behind.

#include "GLDriverFixture.h"
#include "ImageFileFixtures.h"
#include "TestColors.h"
#include "TextureReadback.h"

#include "RecordingLogger.h"
#include "TempDir.h"

#include "io/IReadFile.h"
#include "video/COpenGLESTexture.h"
#include "video/PVRTCDecoder.h"

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

using namespace vuz;
using namespace vuz::video;
using imagefile::Bytes;
using imagefile::ByteWriter;

namespace {

struct NativeFile
{
    u32 width = 2;
    u32 height = 2;
    u32 mipCount = 0;
    u32 flags = 0x12;
    u32 bitCount = 32;
    Bytes data;
    // Deliberate faults.
    s32 dataSizeDelta = 0;
    u32 headerSize = 52;
    const char* magic = "PVR!";
    const char* prefix = "BTEX";
    char pvrZero = '\0';
};

Bytes makeNative(const NativeFile& f)
{
    ByteWriter w;
    w.text(f.prefix).text("pvr").u8v(static_cast<u8>(f.pvrZero));
    w.u32v(f.headerSize).u32v(f.height).u32v(f.width).u32v(f.mipCount).u32v(f.flags);
    w.u32v(static_cast<u32>(static_cast<s32>(f.data.size()) + f.dataSizeDelta)).u32v(f.bitCount);
    w.u32v(0).u32v(0).u32v(0).u32v(0).text(f.magic).u32v(1);
    w.bytes(f.data);
    return w.get();
}

class NativeTextureTest : public test::GLDriverTest
{
protected:
    COpenGLESTexture* load(const Bytes& bytes)
    {
        Storage = bytes;
        io::IReadFile* file =
            io::createMemoryReadFile(Storage.data(), static_cast<s32>(Storage.size()), "native.btex", false);
        COpenGLESTexture* texture = new COpenGLESTexture(file, "Native", Driver);
        file->drop();
        return texture;
    }

    Bytes Storage;
};

using test::Rgba;

bool matches(const test::Pixel& p, const Rgba& e, int tolerance = 0)
{
    return test::near(p.r, e.r, tolerance) && test::near(p.g, e.g, tolerance) && test::near(p.b, e.b, tolerance)
           && test::near(p.a, e.a, tolerance);
}

::testing::AssertionResult pixelIs(int x, int y, const Rgba& e, int tolerance = 0)
{
    const test::Pixel p = test::readPixel(x, y);
    if (matches(p, e, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << int(p.r) << "," << int(p.g)
                                         << "," << int(p.b) << "," << int(p.a) << " expected " << e.r << ","
                                         << e.g << "," << e.b << "," << e.a;
}

Bytes u16s(std::initializer_list<unsigned> values)
{
    ByteWriter w;
    for (unsigned v : values)
        w.u16v(v);
    return w.get();
}

TEST_F(NativeTextureTest, EveryUncompressedTypeReadsBackExactly)
{
    struct Case
    {
        u32 type;
        u32 bits;
        Bytes data; // 2 x 2 pixels, first row first
        Rgba expected[4];
        int colourFormat;
    };
    const Case cases[] = {
        {0x01, 16, u16s({0xF801, 0x07C1, 0x003F, 0x07C0}),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 0}}, ECF_A1R5G5B5},
        {0x11, 16, u16s({0xF801, 0x07C1, 0x003F, 0xFFFF}),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}, ECF_A1R5G5B5},
        {0x10, 16, u16s({0xF00F, 0x0F0F, 0x00FF, 0xFFF0}),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 0}}, 10},
        {0x12, 32, Bytes{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160},
         {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}, {130, 140, 150, 160}}, ECF_A8R8G8B8},
        {0x13, 16, u16s({0xF800, 0x07E0, 0x001F, 0xFFFF}),
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}, ECF_R5G6B5},
        // 6-byte rows: only an unpack alignment of 1 reads them right.
        {0x15, 24, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {10, 11, 12, 255}}, ECF_R8G8B8},
        {0x16, 8, Bytes{0, 85, 170, 255},
         {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}}, 10},
        {0x17, 16, Bytes{10, 20, 30, 40, 50, 60, 70, 80},
         {{10, 10, 10, 20}, {30, 30, 30, 40}, {50, 50, 50, 60}, {70, 70, 70, 80}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        NativeFile f;
        f.flags = c.type | 0x8000; // the alpha bit means nothing to these types
        f.bitCount = c.bits;
        f.data = c.data;
        COpenGLESTexture* texture = load(makeNative(f));
        ASSERT_TRUE(texture->isValid());
        EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(2, 2));
        EXPECT_EQ(texture->getOriginalSize(), core::dimension2d<s32>(2, 2));
        EXPECT_EQ(static_cast<int>(texture->getColorFormat()), c.colourFormat);
        EXPECT_STREQ(texture->getName().c_str(), "native");
        test::drawTextureToViewport(texture->getOpenGLTextureName(), 2, 2);
        EXPECT_TRUE(pixelIs(0, 0, c.expected[0]));
        EXPECT_TRUE(pixelIs(1, 0, c.expected[1]));
        EXPECT_TRUE(pixelIs(0, 1, c.expected[2]));
        EXPECT_TRUE(pixelIs(1, 1, c.expected[3]));
        texture->drop();
    }
}

TEST_F(NativeTextureTest, MipmapLevelsAreUploadedInOrder)
{
    // 4 x 4, 2 x 2 and 1 x 1 levels in three colours.
    NativeFile f;
    f.width = 4;
    f.height = 4;
    f.mipCount = 2;
    for (int i = 0; i < 16; ++i)
        f.data.insert(f.data.end(), {255, 0, 0, 255});
    for (int i = 0; i < 4; ++i)
        f.data.insert(f.data.end(), {0, 255, 0, 255});
    f.data.insert(f.data.end(), {0, 0, 255, 255});

    Driver->setOption(OPTION_TEXTURE_MIPMAPS, true);
    COpenGLESTexture* texture = load(makeNative(f));
    ASSERT_TRUE(texture->isValid());
    EXPECT_TRUE(texture->hasMipMaps());
    EXPECT_EQ(texture->MinFilter, ETFILTER_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(texture->MagFilter, ETFILTER_LINEAR);
    test::drawTextureToViewport(texture->getOpenGLTextureName(), 4, 4, GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_TRUE(pixelIs(2, 2, {255, 0, 0, 255}));
    test::drawTextureToViewport(texture->getOpenGLTextureName(), 2, 2, GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_TRUE(pixelIs(1, 1, {0, 255, 0, 255}));
    test::drawTextureToViewport(texture->getOpenGLTextureName(), 1, 1, GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_TRUE(pixelIs(0, 0, {0, 0, 255, 255}));
    texture->drop();

    // Without the option the levels are there but not sampled.
    Driver->setOption(OPTION_TEXTURE_MIPMAPS, false);
    texture = load(makeNative(f));
    EXPECT_FALSE(texture->hasMipMaps());
    EXPECT_EQ(texture->MinFilter, ETFILTER_NEAREST);
    texture->drop();

    // A single level clears the mipmap flag even with the option on.
    Driver->setOption(OPTION_TEXTURE_MIPMAPS, true);
    NativeFile single;
    single.data = Bytes(16, 0x7F);
    texture = load(makeNative(single));
    ASSERT_TRUE(texture->isValid());
    EXPECT_FALSE(texture->hasMipMaps());
    EXPECT_EQ(texture->MinFilter, ETFILTER_NEAREST);
    texture->drop();
}

TEST_F(NativeTextureTest, SizeIsTheHeadersEvenWhenNotAPowerOfTwo)
{
    NativeFile f;
    f.width = 3;
    f.height = 5;
    f.flags = 0x16;
    f.bitCount = 8;
    f.data = Bytes(15, 200);
    COpenGLESTexture* texture = load(makeNative(f));
    ASSERT_TRUE(texture->isValid());
    EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(3, 5));
    texture->drop();
}

TEST_F(NativeTextureTest, MalformedFilesAreRefusedWithoutAGLTextureLeft)
{
    auto good = [] {
        NativeFile f;
        f.width = 4;
        f.height = 4;
        f.mipCount = 1;
        f.data = Bytes(64 + 16, 0x55);
        return f;
    };
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    {
        NativeFile f = good();
        f.data.push_back(0);
        f.dataSizeDelta = -1; // the header counts the levels only
        cases.push_back({"trailing byte", makeNative(f)});
    }
    {
        NativeFile f = good();
        f.mipCount = 2; // the 1 x 1 level is missing
        cases.push_back({"missing level", makeNative(f)});
    }
    for (u32 type : {0x00u, 0x02u, 0x0Fu, 0x14u, 0x1Au, 0xFFu}) {
        NativeFile f = good();
        f.flags = type;
        cases.push_back({"unknown type", makeNative(f)});
    }
    {
        NativeFile f = good();
        f.dataSizeDelta = 1;
        cases.push_back({"data size", makeNative(f)});
    }
    {
        // Levels sized for 16 bits, but GL reads 32 bits per pixel of this type.
        NativeFile f = good();
        f.bitCount = 16;
        f.data.resize(32 + 8);
        cases.push_back({"bit count below the type's", makeNative(f)});
    }
    {
        NativeFile f = good();
        f.headerSize = 44;
        cases.push_back({"header size", makeNative(f)});
    }
    {
        NativeFile f = good();
        f.magic = "PVR?";
        cases.push_back({"magic", makeNative(f)});
    }
    {
        NativeFile f = good();
        f.pvrZero = 'x';
        cases.push_back({"pvr tag", makeNative(f)});
    }
    {
        NativeFile f = good();
        f.prefix = "BTEx";
        cases.push_back({"prefix", makeNative(f)});
    }
    {
        Bytes shortFile = makeNative(good());
        shortFile.resize(40);
        cases.push_back({"short header", shortFile});
    }
    cases.push_back({"empty", Bytes()});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GLuint probe[4] = {};
        glGenTextures(4, probe);
        glDeleteTextures(4, probe);
        COpenGLESTexture* texture = load(c.bytes);
        EXPECT_FALSE(texture->isValid());
        EXPECT_EQ(texture->getOpenGLTextureName(), 0u);
        EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(0, 0));
        // Invalid native textures keep the nearest filter on both sides.
        EXPECT_EQ(texture->MagFilter, ETFILTER_NEAREST);
        for (GLuint name : probe)
            EXPECT_FALSE(glIsTexture(name)) << name;
        texture->drop();

        // The driver's factory gives nothing for it.
        Storage = c.bytes;
        io::IReadFile* file = io::createMemoryReadFile(Storage.data(), static_cast<s32>(Storage.size()), "bad", false);
        EXPECT_EQ(Driver->getTexture(file), nullptr);
        file->drop();
    }
}

// The largest picture the engine loads, at 64 bits a pixel with its smaller
// levels, fits in 256 MiB after the header: a larger file is refused by its
// size, named, before the rest of it is read (2 GiB took half a minute).
TEST_F(NativeTextureTest, AFileLargerThanTheLargestPicturesLevelsIsRefusedUnread)
{
    test::TempDir dir;
    const u64 most = 52 + u64(4096) * 4096 * 8 * 2;
    for (u64 size : {8 + most + 1, u64(0x7FFFFFFF)}) {
        SCOPED_TRACE(size);
        NativeFile f;
        f.width = 4096;
        f.height = 4096;
        f.data = Bytes(16, 0);
        const Bytes bytes = makeNative(f);
        const std::string path = dir.write("large.btex", std::string(bytes.begin(), bytes.end()));
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
        io::IReadFile* file = io::createReadFile(path.c_str());
        ASSERT_NE(file, nullptr);
        test::AttachedLogger log;
        const auto start = std::chrono::steady_clock::now();
        COpenGLESTexture* texture = new COpenGLESTexture(file, "Native", Driver);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        file->drop();
        EXPECT_FALSE(texture->isValid());
        texture->drop();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, "too large: " + std::to_string(size - 8) + " bytes, more than the " +
                                           std::to_string(most) + " a native texture holds");
        EXPECT_EQ(log.lines()[0].hint, path);
    }
}

TEST_F(NativeTextureTest, DriverLoadsANativeFileByContent)
{
    NativeFile f;
    f.data = Bytes(16, 0xFF);
    Storage = makeNative(f);
    io::IReadFile* file =
        io::createMemoryReadFile(Storage.data(), static_cast<s32>(Storage.size()), "Picture.PNG", false);
    ITexture* texture = Driver->getTexture(file);
    file->drop();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getDriverType(), EDT_OPENGLES1_DRIVER);
    EXPECT_EQ(texture->getColorFormat(), ECF_A8R8G8B8);
    EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(2, 2));
}

// PVRTC blocks built by hand: modulation word, then the colour word.
struct PvrtcBlock
{
    u32 modulation = 0;
    u32 colours = 0;
};

// Opaque colour A (5-5-4 bits) and colour B (5-5-5 bits), and the mode bit.
u32 opaqueColours(u32 ar, u32 ag, u32 ab4, u32 br, u32 bg, u32 bb, bool mode = false)
{
    return 0x80000000u | (br << 26) | (bg << 21) | (bb << 16) | 0x8000u | (ar << 10) | (ag << 5) | (ab4 << 1)
           | (mode ? 1u : 0u);
}

Bytes pvrtcData(const std::vector<PvrtcBlock>& blocks)
{
    ByteWriter w;
    for (const PvrtcBlock& b : blocks)
        w.u32v(b.modulation).u32v(b.colours);
    return w.get();
}

NativeFile pvrtcFile(u32 width, u32 height, bool twoBits, const std::vector<PvrtcBlock>& blocks, bool alpha = false)
{
    NativeFile f;
    f.width = width;
    f.height = height;
    f.flags = (twoBits ? 0x18 : 0x19) | (alpha ? 0x8000 : 0);
    f.bitCount = twoBits ? 2 : 4;
    f.data = pvrtcData(blocks);
    return f;
}

TEST_F(NativeTextureTest, PvrtcLevelSizesKeepTheMinimumOfTwoBlocks)
{
    EXPECT_EQ(getPVRTCLevelSize(8, 8, false), 32u);
    EXPECT_EQ(getPVRTCLevelSize(4, 4, false), 32u);
    EXPECT_EQ(getPVRTCLevelSize(1, 1, false), 32u);
    EXPECT_EQ(getPVRTCLevelSize(256, 256, false), 32768u);
    EXPECT_EQ(getPVRTCLevelSize(16, 16, true), 64u);

    // Files carrying exactly those sizes load; one byte short they do not.
    struct Case
    {
        u32 w, h;
        bool twoBits;
        size_t blocks;
    };
    for (const Case& c : {Case{8, 8, false, 4}, Case{4, 4, false, 4}, Case{16, 16, true, 8}}) {
        const std::vector<PvrtcBlock> blocks(c.blocks, PvrtcBlock{0, opaqueColours(31, 0, 0, 0, 0, 31)});
        COpenGLESTexture* texture = load(makeNative(pvrtcFile(c.w, c.h, c.twoBits, blocks)));
        EXPECT_TRUE(texture->isValid()) << c.w << "x" << c.h;
        texture->drop();
        NativeFile f = pvrtcFile(c.w, c.h, c.twoBits, blocks);
        f.data.pop_back();
        texture = load(makeNative(f));
        EXPECT_FALSE(texture->isValid()) << c.w << "x" << c.h;
        texture->drop();
    }
}

TEST_F(NativeTextureTest, Pvrtc4bppDecodesModulationBetweenTheTwoColours)
{
    // Red A, blue B in every block; each column uses modulation value x mod 4.
    u32 modulation = 0;
    for (u32 y = 0; y < 4; ++y)
        for (u32 x = 0; x < 4; ++x)
            modulation |= x << ((y * 4 + x) * 2);
    const std::vector<PvrtcBlock> blocks(4, PvrtcBlock{modulation, opaqueColours(31, 0, 0, 0, 0, 31)});

    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha);
        COpenGLESTexture* texture = load(makeNative(pvrtcFile(8, 8, false, blocks, alpha)));
        ASSERT_TRUE(texture->isValid());
        EXPECT_EQ(static_cast<int>(texture->getColorFormat()), 10);
        EXPECT_EQ(texture->getInternalFormat(), alpha ? 0x8C02u : 0x8C00u);
        test::drawTextureToViewport(texture->getOpenGLTextureName(), 8, 8);
        const int weights[4] = {0, 3, 5, 8};
        for (int x = 0; x < 8; ++x) {
            const int w = weights[x % 4];
            const Rgba expected{255 * (8 - w) / 8, 0, 255 * w / 8, 255};
            EXPECT_TRUE(pixelIs(x, 0, expected, 2));
            EXPECT_TRUE(pixelIs(x, 5, expected, 2));
        }
        texture->drop();
    }

    // Punch-through mode: value 2 is transparent.
    const std::vector<PvrtcBlock> punch(4, PvrtcBlock{0xAAAAAAAAu, opaqueColours(31, 31, 15, 31, 31, 31, true)});
    COpenGLESTexture* texture = load(makeNative(pvrtcFile(8, 8, false, punch)));
    ASSERT_TRUE(texture->isValid());
    test::drawTextureToViewport(texture->getOpenGLTextureName(), 8, 8);
    EXPECT_EQ(test::readPixel(3, 3).a, 0);
    texture->drop();
}

TEST_F(NativeTextureTest, Pvrtc4bppBlocksFollowTwiddledOrder)
{
    // 16 x 16: 4 x 4 blocks, each one flat colour. At a block's centre pixel
    // the stretched colour images give exactly that block's colours.
    const u32 palette[16][3] = {{31, 0, 0}, {0, 31, 0}, {0, 0, 31}, {31, 31, 0}, {0, 31, 31}, {31, 0, 31},
                                {16, 0, 0}, {0, 16, 0}, {0, 0, 16}, {16, 16, 0}, {0, 16, 16}, {16, 0, 16},
                                {31, 31, 31}, {8, 8, 8}, {24, 8, 0}, {0, 8, 24}};
    auto twiddle = [](u32 x, u32 y) {
        u32 r = 0;
        for (u32 bit = 0; bit < 2; ++bit)
            r |= ((y >> bit) & 1) << (2 * bit) | ((x >> bit) & 1) << (2 * bit + 1);
        return r;
    };
    std::vector<PvrtcBlock> blocks(16);
    for (u32 by = 0; by < 4; ++by) {
        for (u32 bx = 0; bx < 4; ++bx) {
            const u32* c = palette[by * 4 + bx];
            // Colour A has 4 bits of blue: use B alone (modulation 3 everywhere).
            blocks[twiddle(bx, by)] = {0xFFFFFFFFu, opaqueColours(0, 0, 0, c[0], c[1], c[2])};
        }
    }
    COpenGLESTexture* texture = load(makeNative(pvrtcFile(16, 16, false, blocks)));
    ASSERT_TRUE(texture->isValid());
    test::drawTextureToViewport(texture->getOpenGLTextureName(), 16, 16);
    auto expand = [](u32 v) { return static_cast<int>((v << 3) | (v >> 2)); };
    for (u32 by = 0; by < 4; ++by) {
        for (u32 bx = 0; bx < 4; ++bx) {
            const u32* c = palette[by * 4 + bx];
            EXPECT_TRUE(pixelIs(bx * 4 + 2, by * 4 + 2, {expand(c[0]), expand(c[1]), expand(c[2]), 255}, 1))
                << bx << "," << by;
        }
    }
    texture->drop();
}

TEST_F(NativeTextureTest, Pvrtc2bppDecodesDirectAndInterpolatedModulation)
{
    const u32 colours = opaqueColours(31, 31, 15, 0, 0, 0); // white A, black B
    // Direct mode: one bit per pixel; odd columns take B.
    const std::vector<PvrtcBlock> direct(4, PvrtcBlock{0xAAAAAAAAu, colours});
    COpenGLESTexture* texture = load(makeNative(pvrtcFile(16, 8, true, direct)));
    ASSERT_TRUE(texture->isValid());
    EXPECT_EQ(static_cast<int>(texture->getColorFormat()), 10);
    test::drawTextureToViewport(texture->getOpenGLTextureName(), 16, 8);
    for (int x = 0; x < 16; ++x)
        EXPECT_TRUE(pixelIs(x, 3, x % 2 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255}, 1)) << x;
    texture->drop();

    // Checkerboard mode, vertical only (bits 0 and 20 set, their texels
    // keeping their high bits): stored values all 3 (full B), so the gaps
    // are full B too.
    const std::vector<PvrtcBlock> full(4, PvrtcBlock{0xFFFFFFFFu, colours | 1u});
    texture = load(makeNative(pvrtcFile(16, 8, true, full)));
    ASSERT_TRUE(texture->isValid());
    test::drawTextureToViewport(texture->getOpenGLTextureName(), 16, 8);
    for (int x = 0; x < 16; ++x)
        EXPECT_TRUE(pixelIs(x, 2, {0, 0, 0, 255}, 1)) << x;
    texture->drop();

    // Checkerboard mode in both directions with every stored value 0: all A.
    const std::vector<PvrtcBlock> zero(4, PvrtcBlock{0x00000000u, colours | 1u});
    texture = load(makeNative(pvrtcFile(16, 8, true, zero)));
    ASSERT_TRUE(texture->isValid());
    test::drawTextureToViewport(texture->getOpenGLTextureName(), 16, 8);
    for (int x = 0; x < 16; ++x)
        EXPECT_TRUE(pixelIs(x, 5, {255, 255, 255, 255}, 1)) << x;
    texture->drop();
}

} // namespace
