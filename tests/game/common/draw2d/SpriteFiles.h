#pragma once

// Sprite files for the loader and manager tests: written by the content
// generator's sprite writer into a temporary folder that is the working
// directory, and patched byte by byte where a test needs a file the writer
// refuses to make.

#include "game/GameFileSystemFixture.h"

#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/TextureCache.h"
#include "common/runtime/GameGlobals.h"
#include "contentgen/SpriteWriter.h"
#include "engine/video/TexturingNullDriver.h"
#include "io/LittleEndian.h"
#include "video/CNullDriver.h"
#include "video/IImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace test {

typedef std::vector<std::uint8_t> Bytes;

// Header fields by byte offset.
enum SpriteHeaderField
{
    DESC_LEN = 0,
    IMAGE_COUNT = 4,
    MODULE_COUNT = 8,
    RECT_COUNT = 12,
    FRAME_COUNT = 16,
    FMODULE_COUNT = 20,
    ANIM_COUNT = 24,
    AFRAME_COUNT = 28,
    IMAGE_OFFSET = 32,
    MODULE_OFFSET = 36,
    RECT_OFFSET = 40,
    FRAME_OFFSET = 44,
    FMODULE_OFFSET = 48,
    ANIM_OFFSET = 52,
    AFRAME_OFFSET = 56,
    DESC_OFFSET = 60,
};

inline std::int32_t get32(const Bytes& bytes, std::size_t at)
{
    return vuz::io::readLE32s(bytes.data() + at);
}

inline void set32(Bytes& bytes, std::size_t at, std::int32_t value)
{
    vuz::io::writeLE32(bytes.data() + at, static_cast<vuz::u32>(value));
}

inline void set16(Bytes& bytes, std::size_t at, std::uint16_t value)
{
    vuz::io::writeLE16(bytes.data() + at, value);
}

// Byte offset of record `index` of the table whose offset the header field holds.
inline std::size_t recordAt(const Bytes& bytes, SpriteHeaderField offsetField, int index, std::uint32_t recordSize)
{
    return static_cast<std::size_t>(get32(bytes, offsetField)) + static_cast<std::size_t>(index) * recordSize;
}

inline Bytes spriteBytes(const contentgen::SpriteData& sprite)
{
    std::string error;
    Bytes bytes = contentgen::writeSprite(sprite, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

// Rewrites description 0 (the image-name list) in place; the text must not
// be longer than what the writer put there, and zeros fill the rest.
inline void setDescription0(Bytes& bytes, const std::u16string& text)
{
    const std::size_t start = static_cast<std::size_t>(get32(bytes, DESC_OFFSET));
    std::size_t units = 0;
    while (vuz::io::readLE16(bytes.data() + start + 2 * units) != 0)
        ++units;
    ASSERT_LE(text.size(), units) << "give the images longer names";
    for (std::size_t i = 0; i < units; ++i)
        set16(bytes, start + 2 * i, i < text.size() ? static_cast<std::uint16_t>(text[i]) : 0);
}

inline contentgen::SpriteModule spriteModule(std::int32_t image, std::int16_t sizeX, std::int16_t sizeY,
                                             const std::u16string& desc = u"")
{
    contentgen::SpriteModule module;
    module.Image = image;
    module.SizeX = sizeX;
    module.SizeY = sizeY;
    module.Desc = desc;
    return module;
}

// Two images, two modules, a frame of module 0 with a rectangle, a frame of
// module 1 over frame 0 as a child, and two animations.
inline contentgen::SpriteData basicSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"a.png", 8, 8}, {"b.png", 16, 4}};
    s.Modules = {spriteModule(0, 4, 4, u"DIM_960_540"), spriteModule(1, 2, 3, u"second")};
    s.Modules[1].UMin = 0.25f;
    s.Modules[1].VMax = 0.75f;
    contentgen::SpriteFrame f0;
    f0.FModules = {{0, 0, 0, 0}};
    f0.Rects = {{-1, -2, 3, 4}};
    f0.Desc = u"stand";
    contentgen::SpriteFrame f1;
    f1.FModules = {{1, -5, 6, 0x03}, {0, 7, -8, 0x10}};
    f1.Desc = u"jump";
    s.Frames = {f0, f1};
    contentgen::fitFrameBox(s, 0);
    contentgen::fitFrameBox(s, 1);
    contentgen::SpriteAnim walk;
    walk.AFrames = {{0, 2, 0, 0, 0}, {1, 3, -4, 5, 0x05}};
    walk.Desc = u"walk";
    contentgen::SpriteAnim run;
    run.AFrames = {{1, 1, 0, 0, 0}};
    run.Desc = u"run";
    s.Anims = {walk, run};
    return s;
}

// A device with the null driver in Root and a temporary working directory.
class SpriteFileTest : public GameFileSystemFixture
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_NE(::getcwd(PreviousDirectory, sizeof PreviousDirectory), nullptr);
        ASSERT_EQ(::chdir(Dir.root().c_str()), 0);
        GameFileSystemFixture::SetUp();
    }

    void TearDown() override
    {
        SAFE_DELETE(ASpriteManager::Instance());
        SAFE_DELETE(TextureCache::Instance());
        ClearResourceError();
        GameFileSystemFixture::TearDown();
        ASSERT_EQ(::chdir(PreviousDirectory), 0);
    }

    // Writes the file below the working directory; returns the relative name.
    std::string write(const std::string& name, const Bytes& bytes)
    {
        Dir.write(name, std::string(bytes.begin(), bytes.end()));
        return name;
    }

    // Loads the file into a fresh sprite, which must refuse it with the
    // resource error; the error's message ("file: what"), cleared again.
    static std::string refusal(const char* name)
    {
        ClearResourceError();
        EXPECT_FALSE(ASprite().Load(name)) << (name ? name : "(null)");
        EXPECT_TRUE(IsResourceError());
        const std::string message = GetResourceErrorMessage();
        ClearResourceError();
        return message;
    }

    // Whether the refusal's message matches the pattern from its start.
    static bool refusedAs(const std::string& name, const std::string& pattern)
    {
        const std::string message = refusal(name.c_str());
        const bool matches = std::regex_search(message, std::regex("^" + pattern));
        EXPECT_TRUE(matches) << "wanted: " << pattern << "\ngot: " << message;
        return matches;
    }

    char PreviousDirectory[4096] = {};
};

// Sprite files with their textures: the sprite manager over a driver that
// loads pictures.
class TexturingSpriteTest : public SpriteFileTest
{
protected:
    void SetUp() override
    {
        SpriteFileTest::SetUp();
        Driver = new TexturingNullDriver(Device->getFileSystem());
        Root::GetSingleton()->m_driver = Driver;
    }

    void TearDown() override
    {
        SAFE_DELETE(ASpriteManager::Instance());
        if (Driver)
            Driver->drop();
        SpriteFileTest::TearDown();
    }

    ASpriteManager& manager() { return *ASpriteManager::GetSingleton(); }

    TexturingNullDriver* Driver = nullptr;
};

} // namespace test
