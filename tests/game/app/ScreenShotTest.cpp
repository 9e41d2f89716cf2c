#include "app/ScreenShot.h"

#include "TempDir.h"
#include "io/IFileSystem.h"
#include "video/CImage.h"
#include "video/CNullDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace vuz;

namespace {

// A window 2 pixels wide and 3 high whose pixels all differ.
const video::SColor WINDOW[3][2] = {
    {video::SColor(255, 10, 0, 0), video::SColor(255, 20, 0, 0)},
    {video::SColor(255, 30, 0, 0), video::SColor(255, 40, 0, 0)},
    {video::SColor(255, 50, 0, 0), video::SColor(255, 60, 0, 0)},
};

class WindowDriver : public video::CNullDriver
{
public:
    explicit WindowDriver(io::IFileSystem* fs) : CNullDriver(fs, core::dimension2d<s32>(2, 3)) {}

    video::IImage* createScreenShot() override
    {
        auto* shot = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 3));
        for (u32 y = 0; y < 3; ++y)
            for (u32 x = 0; x < 2; ++x)
                shot->setPixel(x, y, WINDOW[y][x]);
        return shot;
    }
};

class ScreenShotTest : public ::testing::Test
{
protected:
    ScreenShotTest() : FileSystem(io::createFileSystem()), Driver(new WindowDriver(FileSystem)) {}
    ~ScreenShotTest() override
    {
        Driver->drop();
        FileSystem->drop();
    }

    // The written picture's red channel, row by row.
    std::vector<std::vector<u32>> readBack(const std::string& path)
    {
        std::vector<std::vector<u32>> rows;
        video::IImage* image = Driver->createImageFromFile(path.c_str());
        if (!image)
            return rows;
        const core::dimension2d<s32> size = image->getDimension();
        for (s32 y = 0; y < size.Height; ++y) {
            rows.emplace_back();
            for (s32 x = 0; x < size.Width; ++x) {
                const video::SColor c = image->getPixel(static_cast<u32>(x), static_cast<u32>(y));
                // PNG pictures keep their bytes as red, green, blue, alpha.
                rows.back().push_back(c.getRed() + c.getBlue());
            }
        }
        image->drop();
        return rows;
    }

    test::TempDir Dir;
    io::IFileSystem* FileSystem;
    WindowDriver* Driver;
};

} // namespace

TEST_F(ScreenShotTest, WritesTheWindowAsItIs)
{
    std::string error;
    ASSERT_TRUE(WriteScreenShot(Driver, Dir.path("window.png"), error)) << error;
    const std::vector<std::vector<u32>> expected = {{10, 20}, {30, 40}, {50, 60}};
    EXPECT_EQ(readBack(Dir.path("window.png")), expected);
}

// A full disk takes the small picture into the file's buffer and loses it
// there: the shot is not written, and says so.
TEST_F(ScreenShotTest, APictureTheDiskLostIsNotWritten)
{
    std::filesystem::create_symlink("/dev/full", Dir.path("full.png"));
    std::string error;
    EXPECT_FALSE(WriteScreenShot(Driver, Dir.path("full.png"), error));
    EXPECT_EQ(error, "cannot write " + Dir.path("full.png"));
}

// The window's first row is the game's left edge and its last column the
// game's top, so the top-left of the landscape picture is the window's
// top-right pixel.
TEST_F(ScreenShotTest, TurnsTheWindowAsThePlayerHoldsThePhone)
{
    std::string error;
    ASSERT_TRUE(WriteScreenShot(Driver, Dir.path("deep/landscape.png"), error, true)) << error;
    const std::vector<std::vector<u32>> expected = {{20, 40, 60}, {10, 30, 50}};
    EXPECT_EQ(readBack(Dir.path("deep/landscape.png")), expected);
}
