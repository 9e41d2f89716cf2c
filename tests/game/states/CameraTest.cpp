#include "states/Camera.h"

#include "common/runtime/GameGlobals.h"

#include "game/common/draw2d/GraphicsFixtures.h"

#include <gtest/gtest.h>

namespace {

class CameraView : public test::GraphicsRecordingTest
{
};

TEST_F(CameraView, TheVisibleWorldGrowsAsTheZoomGoesOut)
{
    Camera camera;
    EXPECT_EQ(camera.GetCameraWidth(), 1080) << "no renderer yet: scale 1";
    EXPECT_EQ(camera.GetCameraHeight(), 720);

    Graphics* graphics = makeGraphics();
    EXPECT_EQ(camera.GetCameraWidth(), CAMERA_WIDTH);
    // Zoomed out as far as it goes, the world is drawn at 2/3 of its size.
    while (graphics->Zoom(true)) {
    }
    EXPECT_EQ(camera.GetCameraWidth(), 1620);
    EXPECT_EQ(camera.GetCameraHeight(), 1080);
}

} // namespace
