#include "TestScreen.h"

#include "video/CNullDriver.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace vuz;
using video::CNullDriver;
using video::SColor;

// A texture whose pixels live in plain memory, rows pitch bytes apart.
class MemoryTexture : public video::ITexture
{
public:
    MemoryTexture(video::ECOLOR_FORMAT format, s32 width, s32 height, u32 pitch, bool lockable = true)
        : ITexture("memory"), Size(width, height), Format(format), Pitch(pitch), Lockable(lockable),
          Pixels(pitch * static_cast<u32>(height))
    {
    }

    void* lock(bool) override
    {
        ++Locks;
        return Lockable ? Pixels.data() : nullptr;
    }
    void unlock() override { ++Unlocks; }
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    video::E_DRIVER_TYPE getDriverType() const override { return video::EDT_NULL; }
    video::ECOLOR_FORMAT getColorFormat() const override { return Format; }
    u32 getPitch() const override { return Pitch; }
    void regenerateMipMapLevels() override { ++MipMapRegenerations; }

    void set32(const std::vector<u32>& words)
    {
        for (size_t i = 0; i < words.size(); ++i)
            for (u32 b = 0; b < 4; ++b)
                Pixels[4 * i + b] = static_cast<u8>(words[i] >> (8 * b));
    }
    std::vector<u32> get32() const
    {
        std::vector<u32> words(Pixels.size() / 4);
        for (size_t i = 0; i < words.size(); ++i)
            for (u32 b = 0; b < 4; ++b)
                words[i] |= static_cast<u32>(Pixels[4 * i + b]) << (8 * b);
        return words;
    }
    void set16(const std::vector<u16>& words)
    {
        for (size_t i = 0; i < words.size(); ++i) {
            Pixels[2 * i] = static_cast<u8>(words[i]);
            Pixels[2 * i + 1] = static_cast<u8>(words[i] >> 8);
        }
    }
    std::vector<u16> get16() const
    {
        std::vector<u16> words(Pixels.size() / 2);
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = static_cast<u16>(Pixels[2 * i] | Pixels[2 * i + 1] << 8);
        return words;
    }

    int Locks = 0;
    int Unlocks = 0;
    int MipMapRegenerations = 0;

private:
    core::dimension2d<s32> Size;
    video::ECOLOR_FORMAT Format;
    u32 Pitch;
    bool Lockable;
    std::vector<u8> Pixels;
};

using test::SCREEN;

// 32-bit words as loaded pixels lie in memory: red in the low byte, alpha in the high one.
TEST(TextureTools, ColorKeyOnA32BitTexture)
{
    CNullDriver driver(nullptr, SCREEN);
    MemoryTexture* texture = new MemoryTexture(video::ECF_A8R8G8B8, 3, 2, 12);
    texture->set32({
        0x801E140A, // the key colour at half alpha: keyed
        0x00FFFFFF, // transparent white: becomes opaque
        0x7F010203, // another colour at low alpha: becomes opaque
        0xFF1E140A, // the key colour: keyed
        0xFF1E140B, // one step off in red: kept
        0x001E140A, // the key colour without alpha: keyed
    });
    driver.makeColorKeyTexture(texture, SColor(0, 10, 20, 30));
    EXPECT_EQ(texture->get32(),
              (std::vector<u32>{0x00000000, 0xFFFFFFFF, 0xFF010203, 0x00000000, 0xFF1E140B, 0x00000000}));
    EXPECT_EQ(texture->Locks, 1);
    EXPECT_EQ(texture->Unlocks, 1);
    EXPECT_EQ(texture->MipMapRegenerations, 0);
    texture->drop();
}

TEST(TextureTools, ColorKeyOnA16BitTexture)
{
    CNullDriver driver(nullptr, SCREEN);
    // Rows of two pixels padded to three.
    MemoryTexture* texture = new MemoryTexture(video::ECF_A1R5G5B5, 2, 2, 6);
    texture->set16({0x7C00, 0x001F, 0x1234, 0xFC00, 0x83E0, 0x7C00});
    // Opaque red keys 0x7C00 with or without its alpha bit; padding counts as pixels.
    driver.makeColorKeyTexture(texture, SColor(255, 255, 0, 0));
    EXPECT_EQ(texture->get16(), (std::vector<u16>{0x0000, 0x801F, 0x9234, 0x0000, 0x83E0, 0x0000}));
    texture->drop();
}

TEST(TextureTools, ColorKeyTakenFromAPixel)
{
    CNullDriver driver(nullptr, SCREEN);
    MemoryTexture* texture = new MemoryTexture(video::ECF_A8R8G8B8, 2, 2, 8);
    texture->set32({0xFF00FF00, 0x10ABCDEF, 0x00ABCDEF, 0xFF00FF00});
    driver.makeColorKeyTexture(texture, core::position2d<s32>(1, 0));
    EXPECT_EQ(texture->get32(), (std::vector<u32>{0xFF00FF00, 0x00000000, 0x00000000, 0xFF00FF00}));

    MemoryTexture* wordTexture = new MemoryTexture(video::ECF_A1R5G5B5, 2, 2, 4);
    wordTexture->set16({0x1111, 0x2222, 0x9111, 0x0001});
    driver.makeColorKeyTexture(wordTexture, core::position2d<s32>(0, 1));
    EXPECT_EQ(wordTexture->get16(), (std::vector<u16>{0x0000, 0xA222, 0x0000, 0x8001}));

    // A key pixel outside the texture is not read: nothing changes.
    const std::vector<u32> before = {1, 2, 3, 4};
    texture->set32(before);
    for (const core::position2d<s32>& outside : {core::position2d<s32>(2, 0), core::position2d<s32>(0, 2),
                                                 core::position2d<s32>(-1, 0), core::position2d<s32>(0, -1)}) {
        driver.makeColorKeyTexture(texture, outside);
        EXPECT_EQ(texture->get32(), before);
    }
    EXPECT_EQ(texture->Locks, texture->Unlocks);
    texture->drop();
    wordTexture->drop();
}

TEST(TextureTools, UnsupportedOrUnlockableTexturesAreLeftAlone)
{
    CNullDriver driver(nullptr, SCREEN);
    for (video::ECOLOR_FORMAT format : {video::ECF_R5G6B5, video::ECF_R8G8B8, video::ECF_R8G8B8A8, video::ECF_A8}) {
        MemoryTexture* texture = new MemoryTexture(format, 2, 2, 8);
        driver.makeColorKeyTexture(texture, SColor(0));
        driver.makeColorKeyTexture(texture, core::position2d<s32>(0, 0));
        driver.makeNormalMapTexture(texture, 1.0f);
        EXPECT_EQ(texture->Locks, 0);
        EXPECT_EQ(texture->MipMapRegenerations, 0);
        texture->drop();
    }

    MemoryTexture* locked = new MemoryTexture(video::ECF_A8R8G8B8, 2, 2, 8, false);
    driver.makeColorKeyTexture(locked, SColor(0));
    driver.makeNormalMapTexture(locked, 1.0f);
    EXPECT_EQ(locked->Locks, 2);
    EXPECT_EQ(locked->Unlocks, 0);
    EXPECT_EQ(locked->MipMapRegenerations, 0);
    locked->drop();

    driver.makeColorKeyTexture(nullptr, SColor(0));
    driver.makeColorKeyTexture(nullptr, core::position2d<s32>(0, 0));
    driver.makeNormalMapTexture(nullptr, 1.0f);
}

// The height of a 32-bit pixel is its third byte; the result keeps it in the fourth.
u32 heightPixel(u32 height) { return height << 16 | 0xFF000000u; }

u32 red(u32 pixel) { return pixel & 0xFF; }
u32 green(u32 pixel) { return (pixel >> 8) & 0xFF; }
u32 blue(u32 pixel) { return (pixel >> 16) & 0xFF; }

TEST(TextureTools, NormalMapOfAFlatHeightMapPointsStraightUp)
{
    CNullDriver driver(nullptr, SCREEN);
    MemoryTexture* texture = new MemoryTexture(video::ECF_A8R8G8B8, 4, 2, 16);
    texture->set32(std::vector<u32>(8, heightPixel(100)));
    driver.makeNormalMapTexture(texture, 1.0f);
    // (0.5 + 0.5 x 0) x 255 cuts to 127; the height stays in the fourth byte.
    EXPECT_EQ(texture->get32(), std::vector<u32>(8, 0x64FF7F7Fu));
    EXPECT_EQ(texture->Unlocks, 1);
    EXPECT_EQ(texture->MipMapRegenerations, 1);

    MemoryTexture* words = new MemoryTexture(video::ECF_A1R5G5B5, 2, 2, 4);
    words->set16({0x4210, 0x4210, 0x4210, 0x4210});
    driver.makeNormalMapTexture(words, 1.0f);
    // 127 and 255 in five bits each, and the alpha bit.
    EXPECT_EQ(words->get16(), std::vector<u16>(4, 0xBDFF));
    texture->drop();
    words->drop();
}

TEST(TextureTools, NormalMapLeansAwayFromRisingGround)
{
    CNullDriver driver(nullptr, SCREEN);
    // Ground rising to the right on a 5 x 5 map; the outer columns wrap around, so
    // only the inner ones are checked.
    MemoryTexture* slope = new MemoryTexture(video::ECF_A8R8G8B8, 5, 5, 20);
    std::vector<u32> heights;
    for (u32 y = 0; y < 5; ++y)
        for (u32 x = 0; x < 5; ++x)
            heights.push_back(heightPixel(40 * x));
    slope->set32(heights);
    driver.makeNormalMapTexture(slope, 255.0f);
    const std::vector<u32> normals = slope->get32();
    for (u32 y = 0; y < 5; ++y) {
        for (u32 x = 1; x < 4; ++x) {
            SCOPED_TRACE(::testing::Message() << "pixel " << x << ", " << y);
            const u32 n = normals[y * 5 + x];
            EXPECT_LT(red(n), 127u);
            EXPECT_EQ(green(n), 127u);
            EXPECT_GT(blue(n), 127u);
            EXPECT_EQ(n >> 24, 40 * x);
        }
    }

    // Ground rising towards the bottom row leans the normals towards the top row.
    MemoryTexture* rows = new MemoryTexture(video::ECF_A8R8G8B8, 5, 5, 20);
    heights.clear();
    for (u32 y = 0; y < 5; ++y)
        for (u32 x = 0; x < 5; ++x)
            heights.push_back(heightPixel(40 * y));
    rows->set32(heights);
    driver.makeNormalMapTexture(rows, 255.0f);
    const u32 middle = rows->get32()[2 * 5 + 2];
    EXPECT_EQ(red(middle), 127u);
    EXPECT_GT(green(middle), 127u);
    EXPECT_GT(blue(middle), 127u);

    // A steeper amplitude leans the same slope further.
    MemoryTexture* gentle = new MemoryTexture(video::ECF_A8R8G8B8, 5, 5, 20);
    gentle->set32(heights);
    driver.makeNormalMapTexture(gentle, 25.0f);
    EXPECT_LT(green(gentle->get32()[2 * 5 + 2]), green(middle));

    slope->drop();
    rows->drop();
    gentle->drop();
}

} // namespace
