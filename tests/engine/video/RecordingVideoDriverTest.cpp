#include "RecordingVideoDriver.h"
#include "TestTexture.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;
using test::DriverCall;
using test::RecordingVideoDriver;
using video::SColor;

// The recording driver stands in for the GL driver in the GUI tests: what it
// records must be what the caller passed, corner by corner.
class RecordingDriver2D : public testing::Test
{
protected:
    void TearDown() override { Driver->drop(); }
    RecordingVideoDriver* Driver = new RecordingVideoDriver();
    const SColor A{0xFF000001}, B{0xFF000002}, C{0xFF000003}, D{0xFF000004};
    const core::rect<s32> Clip{1, 2, 30, 40};
};

TEST_F(RecordingDriver2D, RectanglesKeepTheirCornerColoursAndClip)
{
    Driver->draw2DRectangle(A, core::rect<s32>(0, 0, 5, 6), &Clip);
    Driver->draw2DRectangle(core::rect<s32>(1, 1, 4, 4), A, B, C, D);
    ASSERT_EQ(Driver->sequence(), "rectangle rectangle");
    const DriverCall& flat = Driver->Calls[0];
    EXPECT_FALSE(flat.gradient);
    EXPECT_EQ(flat.dest, core::rect<s32>(0, 0, 5, 6));
    EXPECT_TRUE(flat.clipped);
    EXPECT_EQ(flat.clip, Clip);
    for (SColor corner : {flat.leftUp, flat.leftDown, flat.rightUp, flat.rightDown})
        EXPECT_EQ(corner, A);
    // The driver's gradient takes upper-left, lower-left, upper-right, lower-right.
    const DriverCall& gradient = Driver->Calls[1];
    EXPECT_TRUE(gradient.gradient);
    EXPECT_FALSE(gradient.clipped);
    EXPECT_EQ(gradient.leftUp, A);
    EXPECT_EQ(gradient.leftDown, B);
    EXPECT_EQ(gradient.rightUp, C);
    EXPECT_EQ(gradient.rightDown, D);
}

TEST_F(RecordingDriver2D, ImagesAndLinesKeepWhatTheyWereGiven)
{
    test::TestTexture* texture = new test::TestTexture("t", {8, 8});
    const SColor colours[4] = {A, B, C, D};
    Driver->draw2DImage(texture, core::position2d<s32>(10, 20), core::rect<s32>(1, 2, 4, 6), &Clip, B, true);
    Driver->draw2DImage(texture, core::rect<s32>(0, 0, 16, 16), core::rect<s32>(0, 0, 8, 8), nullptr, colours);
    // The whole-texture form reaches the position form.
    Driver->draw2DImage(texture, core::position2d<s32>(3, 4));
    Driver->draw2DLine({1, 2}, {3, 4}, C);
    ASSERT_EQ(Driver->sequence(), "image image image line");

    const DriverCall& placed = Driver->Calls[0];
    EXPECT_EQ(placed.texture, texture);
    EXPECT_EQ(placed.dest, core::rect<s32>(10, 20, 13, 24));
    EXPECT_EQ(placed.source, core::rect<s32>(1, 2, 4, 6));
    EXPECT_EQ(placed.clip, Clip);
    EXPECT_EQ(placed.rightDown, B);
    EXPECT_TRUE(placed.useAlpha);
    // Colours of an image come upper-left, lower-left, lower-right, upper-right.
    const DriverCall& stretched = Driver->Calls[1];
    EXPECT_EQ(stretched.leftDown, B);
    EXPECT_EQ(stretched.rightDown, C);
    EXPECT_EQ(stretched.rightUp, D);
    EXPECT_FALSE(stretched.useAlpha);
    EXPECT_EQ(Driver->Calls[2].dest, core::rect<s32>(3, 4, 11, 12));
    EXPECT_EQ(Driver->Calls[2].leftUp, SColor(0xFFFFFFFF));
    const DriverCall& line = Driver->Calls[3];
    EXPECT_EQ(line.start, core::position2d<s32>(1, 2));
    EXPECT_EQ(line.end, core::position2d<s32>(3, 4));
    EXPECT_EQ(line.leftUp, C);
    texture->drop();
}

TEST_F(RecordingDriver2D, ReportsTheOrientationATestSets)
{
    EXPECT_EQ(Driver->getOrthoOrientation(), video::EOO_0);
    Driver->setOrientation2D(video::EOO_90);
    EXPECT_EQ(Driver->getOrthoOrientation(), video::EOO_90);
    Driver->setOrthoOrientation(video::EOO_180);
    EXPECT_EQ(Driver->getOrthoOrientation(), video::EOO_180);
}

} // namespace
