// A sky box seen in perspective and orthogonally and a half sky dome, drawn
// through a frame of the scene by the GL ES driver, each in one picture under
// tests/output to be looked at.

#include "engine/scene/SceneDrawingFixture.h"

#include "engine/video/ScreenPicture.h"

#include "scene/cameras/ICameraSceneNode.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace vuz;

// Texel colours, bytes red first.
const u32 RED = 0xFF0000FFu, GREEN = 0xFF00FF00u, BLUE = 0xFFFF0000u, YELLOW = 0xFF00FFFFu,
          MAGENTA = 0xFFFF00FFu, CYAN = 0xFFFFFF00u;

class SkyPicture : public test::SceneDrawingTest
{
protected:
    // The camera hands its own projection and view to the driver, as the
    // manager's camera pass would, before the frame is drawn.
    scene::ICameraSceneNode* look(const core::vector3df& target, f32 fov)
    {
        scene::ISceneManager* scene = Manager;
        scene::ICameraSceneNode* camera = scene->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), target);
        camera->setFOV(fov);
        camera->updateAbsolutePosition(false);
        camera->OnRegisterSceneNode();
        camera->render(nullptr);
        return camera;
    }

    // Top red, bottom green, left blue, right yellow, front magenta, back cyan.
    scene::ISceneNode* addSkyBox()
    {
        video::ITexture* faces[6];
        const u32 colours[6] = {RED, GREEN, BLUE, YELLOW, MAGENTA, CYAN};
        for (u32 i = 0; i < 6; ++i)
            faces[i] = solidTexture(colours[i]);
        scene::ISceneManager* scene = Manager;
        return scene->addSkyBoxSceneNode(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
    }

    static bool is(const test::Pixel& p, u32 rgba)
    {
        return p.r == (rgba & 0xFF) && p.g == ((rgba >> 8) & 0xFF) && p.b == ((rgba >> 16) & 0xFF);
    }
    static bool isClear(const test::Pixel& p) { return p.r == 0 && p.g == 0 && std::abs(p.b - 102) <= 1; }
};

TEST_F(SkyPicture, APerspectiveSkyBoxShowsTheBackFaceAheadWithTheTopAboveAndTheBottomBelow)
{
    ASSERT_NE(Driver, nullptr);
    // Wide enough to see the four neighbouring faces round the edges.
    look(core::vector3df(0, 0, 100), 2.0943951f);
    addSkyBox();

    clearTo(0.0f, 0.0f, 0.4f);
    Manager->drawFrame();
    test::writeScreenPicture(Driver, "scene_skybox.png");

    // The back face spans 10 / tan 60 of the half height and 10 / (tan 60 *
    // 2 / 3) of the half width around the middle: rows 102 to 378, columns
    // 22 to 298 (bottom up).
    for (int x : {30, 160, 290})
        for (int y : {110, 240, 370})
            EXPECT_TRUE(is(test::readPixel(x, y), CYAN)) << x << ", " << y << ": the sixth texture";
    for (int x : {60, 160, 260}) {
        EXPECT_TRUE(is(test::readPixel(x, 470), RED)) << x << ": the top above";
        EXPECT_TRUE(is(test::readPixel(x, 10), GREEN)) << x << ": the bottom below";
    }
    // +X is to the right: the third texture's face; -X to the left the fourth's.
    EXPECT_TRUE(is(test::readPixel(314, 240), BLUE));
    EXPECT_TRUE(is(test::readPixel(5, 240), YELLOW));
    EXPECT_FALSE(isClear(test::readPixel(0, 0))) << "the cube closes round the camera";
}

TEST_F(SkyPicture, AnOrthogonalCameraLookingAlongXSeesMaterialZerosTextureOverTheTarget)
{
    ASSERT_NE(Driver, nullptr);
    scene::ICameraSceneNode* camera = look(core::vector3df(100, 0, 0), 1.0f);
    camera->setProjectionMatrix(core::matrix4(), true);
    scene::ISceneNode* sky = addSkyBox();
    ASSERT_EQ(sky->getMaterial(0).getTexture(0), Textures[4]) << "material 0 shows the fifth texture";

    clearTo(0.0f, 0.0f, 0.4f);
    // The scene's bounds, which send out the pending 2D draw.
    Driver->beginScene();
    Manager->drawFrame();
    Driver->endScene();
    test::writeScreenPicture(Driver, "scene_skybox_ortho.png");

    // The image starts one column left of the target, so its last column
    // stays clear.
    for (int x : {0, 1, 160, 317})
        for (int y : {0, 240, 479})
            EXPECT_TRUE(is(test::readPixel(x, y), MAGENTA)) << x << ", " << y;
}

TEST_F(SkyPicture, AHalfDomeCoversTheSkyDownToJustAboveTheMiddle)
{
    ASSERT_NE(Driver, nullptr);
    scene::ISceneManager* scene = Manager;
    look(core::vector3df(0, 0, 100), 1.2566371f);
    scene->addSkyDomeSceneNode(solidTexture(MAGENTA), 16, 8, 1.0, 1.0);

    clearTo(0.0f, 0.0f, 0.4f);
    Manager->drawFrame();
    test::writeScreenPicture(Driver, "scene_skydome.png");

    // The horizon ring is 50 above the camera 1000 ahead: 0.05 / tan 36 of
    // the half height over the middle, row 256 or 257 (bottom up), and a
    // little lower towards the sides, where the ring is further.
    for (int x : {20, 160, 300}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(is(test::readPixel(x, 262), MAGENTA));
        EXPECT_TRUE(is(test::readPixel(x, 470), MAGENTA));
        EXPECT_TRUE(isClear(test::readPixel(x, 250)));
        EXPECT_TRUE(isClear(test::readPixel(x, 240)));
        EXPECT_TRUE(isClear(test::readPixel(x, 10)));
    }
    EXPECT_TRUE(isClear(test::readPixel(160, 254)));
    EXPECT_TRUE(is(test::readPixel(160, 259), MAGENTA));
}

} // namespace
