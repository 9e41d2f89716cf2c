// A 2 x 4 billboard at the origin seen from the front and from the side, in
// the left and right halves of one picture under tests/output: both views
// show the same upright rectangle, twice as high as wide, with back faces
// culled as the default material asks.

#include "engine/scene/SceneDrawingFixture.h"

#include "engine/video/ScreenPicture.h"

#include "scene/cameras/ICameraSceneNode.h"
#include "scene/nodes/CBillboardSceneNode.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace vuz;

constexpr int HALF_WIDTH = 160;
constexpr int HEIGHT = 480;

struct Extent
{
    int left = HALF_WIDTH, right = -1, bottom = HEIGHT, top = -1;
    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
};

bool isBillboardYellow(const test::Pixel& p) { return p.r == 255 && p.g == 200 && p.b == 0; }

class BillboardPicture : public test::SceneDrawingTest
{
protected:
    // One camera per view, drawn into its half of the screen.
    void drawView(const core::vector3df& from, int half)
    {
        scene::ICameraSceneNode* camera = static_cast<scene::ISceneManager*>(Manager)->addCameraSceneNode(
            nullptr, from, core::vector3df(0, 0, 0));
        camera->setAspectRatio(static_cast<f32>(HALF_WIDTH) / HEIGHT);
        camera->updateAbsolutePosition(false);
        Manager->setActiveCamera(camera);
        Driver->setViewPort(core::rect<s32>(half * HALF_WIDTH, 0, (half + 1) * HALF_WIDTH, HEIGHT));
        camera->OnRegisterSceneNode();
        camera->render(nullptr);
        Manager->drawFrame();
    }

    // The yellow pixels of one half, in that half's own columns.
    static Extent yellowIn(int half)
    {
        Extent e;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < HALF_WIDTH; ++x)
                if (isBillboardYellow(test::readPixel(half * HALF_WIDTH + x, y))) {
                    e.left = std::min(e.left, x);
                    e.right = std::max(e.right, x);
                    e.bottom = std::min(e.bottom, y);
                    e.top = std::max(e.top, y);
                }
        return e;
    }
};

TEST_F(BillboardPicture, TheSameUprightRectangleFromTheFrontAndFromTheSide)
{
    scene::CBillboardSceneNode* billboard = new scene::CBillboardSceneNode(
        -1, core::vector3df(0, 0, 0), core::dimension2d<f32>(2, 4), video::SColor(255, 255, 200, 0),
        video::SColor(255, 255, 200, 0));
    billboard->getMaterial(0).setFlag(video::EMF_LIGHTING, false);
    Manager->getRootSceneNode()->addChild(billboard);
    billboard->drop();
    billboard->updateAbsolutePosition(false);

    clearTo(0.1f, 0.1f, 0.3f);
    drawView(core::vector3df(0, 0, -10), 0);
    drawView(core::vector3df(10, 0, 0), 1);
    Driver->setViewPort(core::rect<s32>(0, 0, 2 * HALF_WIDTH, HEIGHT));
    test::writeScreenPicture(Driver, "scene_billboard.png");

    // 72 degrees of view at distance 10: 4 units are about 132 pixels.
    for (int half = 0; half < 2; ++half) {
        SCOPED_TRACE(half == 0 ? "from the front" : "from the side");
        const Extent e = yellowIn(half);
        ASSERT_GT(e.width(), 0) << "the billboard shows";
        EXPECT_NEAR(e.height(), 132, 3);
        EXPECT_NEAR(static_cast<double>(e.height()) / e.width(), 2.0, 0.08) << "upright, twice as high as wide";
        EXPECT_NEAR((e.left + e.right) / 2.0, HALF_WIDTH / 2.0, 1.5) << "centred";
        EXPECT_NEAR((e.bottom + e.top) / 2.0, HEIGHT / 2.0, 1.5) << "centred";
    }
    const Extent front = yellowIn(0), side = yellowIn(1);
    EXPECT_NEAR(front.width(), side.width(), 1);
    EXPECT_NEAR(front.height(), side.height(), 1);
}

} // namespace
