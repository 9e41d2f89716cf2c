#include "io/IFileSystem.h"
#include "video/CNullDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;
using video::CNullDriver;
using video::IVideoDriver;

const core::dimension2d<s32> SCREEN(320, 480);

TEST(NullDriver, ReportsTypeSizeAndDefaults)
{
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->getDriverType(), video::EDT_NULL);
    EXPECT_EQ(driver->getScreenSize(), SCREEN);
    EXPECT_EQ(static_cast<CNullDriver*>(driver)->getViewPort(), core::rect<s32>(0, 0, 320, 480));
    EXPECT_TRUE(driver->getOption(video::OPTION_TEXTURE_32_BIT));
    EXPECT_TRUE(driver->getOption(video::OPTION_TEXTURE_MIPMAPS));
    EXPECT_FALSE(driver->getOption(video::OPTION_BATCH_2D | video::OPTION_SOLID_PASS | video::OPTION_TEXTURE_16_BIT));
    EXPECT_EQ(driver->getClearColor().color, 0u);
    EXPECT_EQ(driver->getClearDepth(), 1.0f);
    EXPECT_STRNE(driver->getName(), L"");
    driver->drop();
}

TEST(NullDriver, DrawsNothingAndKeepsNoOrientation)
{
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    EXPECT_TRUE(driver->beginScene());
    driver->setClearColor(video::SColor(0xFF00FF00));
    driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
    EXPECT_EQ(driver->getClearColor().color, 0u);
    EXPECT_TRUE(driver->endScene());
    EXPECT_NE(driver->swapBuffers(0), 0);

    driver->setOrthoOrientation(video::EOO_90);
    driver->setOrientation3D(video::EOO_180);
    EXPECT_EQ(driver->getOrthoOrientation(), video::EOO_0);
    EXPECT_EQ(driver->getOrientation3D(), video::EOO_0);
    driver->drop();
}

// Each step applies to the word the previous one left.
TEST(NullDriver, OptionWordFollowsTheExclusiveTextureDepthGroup)
{
    struct Step
    {
        u32 option;
        bool value;
        u32 word;
    };
    const Step steps[] = {
        {0x1, true, 0x11},   // the depth group is cleared first
        {0x40, true, 0x51},  // outside the group nothing is cleared
        {0x11, false, 0x40}, // every given bit goes
        {0x8, true, 0x48},
        {0x2 | 0x80, true, 0xC2}, // a group bit among others still clears the group
        {0x100, true, 0x1C2},
        {0x80, false, 0x142},
    };
    IVideoDriver* driver = video::createNullDriver(nullptr, SCREEN);
    for (const Step& step : steps) {
        driver->setOption(step.option, step.value);
        for (u32 bit = 1; bit <= 0x100; bit <<= 1) {
            SCOPED_TRACE(::testing::Message() << "after option 0x" << std::hex << step.option << ", bit 0x" << bit);
            EXPECT_EQ(driver->getOption(bit), (step.word & bit) != 0);
        }
    }
    // Any one of several bits is enough (the word is 0x142 now).
    EXPECT_TRUE(driver->getOption(0x10 | 0x40));
    EXPECT_FALSE(driver->getOption(0x10 | 0x80));
    driver->drop();
}

TEST(NullDriver, HoldsAReferenceToItsFileSystem)
{
    io::IFileSystem* fs = io::createFileSystem();
    IVideoDriver* driver = video::createNullDriver(fs, SCREEN);
    EXPECT_EQ(fs->getReferenceCount(), 2);
    EXPECT_EQ(static_cast<CNullDriver*>(driver)->getFileSystem(), fs);
    driver->drop();
    EXPECT_EQ(fs->getReferenceCount(), 1);
    fs->drop();
}

} // namespace
