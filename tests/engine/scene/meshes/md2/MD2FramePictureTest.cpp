// The keyframe model's triangle drawn unlit by the GL ES driver at frame 6,
// halfway between key frames 1 and 2, in one picture under tests/output to
// be looked at.

#include "Md2Writer.h"
#include "engine/scene/SceneDrawingFixture.h"

#include "engine/video/ScreenPicture.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;

class Md2FramePicture : public test::SceneDrawingTest
{
protected:
    // A point of the mesh's x-y plane as a window pixel (identity view and
    // projection: clip coordinates).
    static test::Pixel pixelAt(const core::vector3df& p)
    {
        return test::readPixel(static_cast<int>((p.X + 1.0f) * 160.0f), static_cast<int>((p.Y + 1.0f) * 240.0f));
    }

    // The centre of the fixture's triangle in a key frame.
    static core::vector3df keyCentre(const test::Md2Writer& file, int key)
    {
        return (file.meshPosition(key, 0) + file.meshPosition(key, 1) + file.meshPosition(key, 2)) / 3.0f;
    }

    static bool isWhite(const test::Pixel& p) { return p.r == 255 && p.g == 255 && p.b == 255; }
};

TEST_F(Md2FramePicture, FrameSixShowsTheTriangleHalfwayBetweenKeysOneAndTwo)
{
    const test::Md2Writer file = test::Md2Writer::runAndJump();
    scene::IAnimatedMesh* mesh = test::readMd2(file.bytes(), "runner.md2");
    ASSERT_NE(mesh, nullptr);
    mesh->setMaterialFlag(video::EMF_LIGHTING, false);
    mesh->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);

    clearTo(0.1f, 0.1f, 0.3f);
    scene::IMeshBuffer* buffer = mesh->getMesh(6, 255, 0, 159)->getMeshBuffer(0);
    Driver->setTransform(video::ETS_WORLD, core::matrix4());
    Driver->setMaterial(buffer->getMaterial());
    Driver->drawMeshBuffer(buffer);
    test::writeScreenPicture(Driver, "scene_md2_frame6.png");

    const core::vector3df key1 = keyCentre(file, 1);
    const core::vector3df key2 = keyCentre(file, 2);
    EXPECT_TRUE(isWhite(pixelAt((key1 + key2) * 0.5f)));
    EXPECT_FALSE(isWhite(pixelAt(key1)));
    EXPECT_FALSE(isWhite(pixelAt(key2)));
    mesh->drop();
}

} // namespace
