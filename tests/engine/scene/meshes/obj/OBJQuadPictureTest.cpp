// A textured quad read from an object file, drawn unlit with back faces
// culled by the GL ES driver and seen by a camera on +Z, in one picture under
// tests/output to be looked at.

#include "engine/scene/SceneDrawingFixture.h"

#include "engine/io/ArchiveTestSupport.h"
#include "engine/io/MemoryFileSystem.h"
#include "engine/video/ImageFileFixtures.h"
#include "engine/video/ScreenPicture.h"

#include "scene/cameras/ICameraSceneNode.h"
#include "scene/meshes/obj/COBJMeshFileLoader.h"
#include "scene/nodes/IMeshSceneNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vuz;
using test::Ref;

// Written counter-clockwise as seen from +Z, texture v growing upwards.
const c8* const QUAD_CORNERS = "v -0.5 -0.5 0\nv 0.5 -0.5 0\nv 0.5 0.5 0\nv -0.5 0.5 0\n"
                               "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
const c8* const COUNTER_CLOCKWISE = "f 1/1 2/2 3/3 4/4\n";
const c8* const CLOCKWISE = "f 1/1 4/4 3/3 2/2\n";

// 8 x 8 texels in quadrants: red top left, green top right, blue bottom
// left, white bottom right; rows stored bottom first.
imagefile::Bytes quadrantTga()
{
    imagefile::Bytes pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool top = y >= 4;
            const bool left = x < 4;
            const u8 r = top ? (left ? 255 : 0) : (left ? 0 : 255);
            const u8 g = top ? (left ? 0 : 255) : (left ? 0 : 255);
            const u8 b = top ? 0 : 255;
            pixels.insert(pixels.end(), {b, g, r});
        }
    }
    return imagefile::makeTga(imagefile::tga(2, 8, 8, 24, pixels));
}

class OBJQuadPicture : public test::SceneDrawingTest
{
protected:
    void SetUp() override
    {
        SceneDrawingTest::SetUp();
        if (!Driver)
            return;
        Files = new test::MemoryFileSystem();
        Files->addFile("models/quad.tga", imagefile::asString(quadrantTga()));
        Files->addFile("models/quad.mtl", "newmtl quad\nmap_Kd quad.tga\n");
        // The GL driver reads no files of its own here: the texture is
        // loaded under the name the library will ask for.
        Ref<io::IReadFile> texture(Files->createAndOpenFile("models/quad.tga"));
        ASSERT_NE(Driver->getTexture(texture.get()), nullptr);
    }

    void TearDown() override
    {
        if (Files)
            Files->drop();
        SceneDrawingTest::TearDown();
    }

    // The quad with the faces given, drawn alone through a mesh node.
    void drawQuad(const std::string& faces)
    {
        Files->addFile("models/quad.obj", std::string("mtllib quad.mtl\nusemtl quad\n") + QUAD_CORNERS + faces);
        Ref<io::IReadFile> file(Files->createAndOpenFile("models/quad.obj"));
        scene::COBJMeshFileLoader loader(Manager, Files);
        Ref<scene::IAnimatedMesh> mesh(loader.createMesh(file.get()));
        ASSERT_NE(mesh, nullptr);

        scene::ISceneManager* manager = Manager;
        scene::IMeshSceneNode* node = manager->addMeshSceneNode(mesh->getMesh(0));
        node->setMaterialFlag(video::EMF_LIGHTING, false);
        ASSERT_TRUE(node->getMaterial(0).getFlag(video::EMF_BACK_FACE_CULLING));
        ASSERT_NE(node->getMaterial(0).getTexture(0), nullptr);
        scene::ICameraSceneNode* camera =
            manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 2), core::vector3df(0, 0, 0));
        Manager->getRootSceneNode()->OnAnimate(0);
        camera->OnRegisterSceneNode();
        camera->render(nullptr);

        clearTo(0.1f, 0.1f, 0.3f);
        Manager->drawFrame();
        node->remove();
        camera->remove();
    }

    // The window's centre, offset by (dx, dy) pixels, y up.
    static test::Pixel nearCentre(int dx, int dy) { return test::readPixel(160 + dx, 240 + dy); }
    static bool isBackground(const test::Pixel& p) { return p.r < 40 && p.g < 40 && p.b > 60 && p.b < 90; }
    static bool isBlue(const test::Pixel& p) { return p.r == 0 && p.g == 0 && p.b == 255; }
    static bool isWhite(const test::Pixel& p) { return p.r == 255 && p.g == 255 && p.b == 255; }

    test::MemoryFileSystem* Files = nullptr;
};

TEST_F(OBJQuadPicture, ACounterClockwiseQuadShowsItsTextureUprightAndUnmirrored)
{
    drawQuad(COUNTER_CLOCKWISE);
    test::writeScreenPicture(Driver, "scene_obj_quad.png");

    EXPECT_TRUE(test::isRed(nearCentre(-25, 25))) << "top left";
    EXPECT_TRUE(test::isGreen(nearCentre(25, 25))) << "top right";
    EXPECT_TRUE(isBlue(nearCentre(-25, -25))) << "bottom left";
    EXPECT_TRUE(isWhite(nearCentre(25, -25))) << "bottom right";
    EXPECT_TRUE(isBackground(nearCentre(0, 150))) << "above the quad";
    EXPECT_TRUE(isBackground(nearCentre(-120, 0))) << "left of the quad";
}

TEST_F(OBJQuadPicture, AClockwiseQuadTurnsItsBackToTheCameraAndIsCulled)
{
    drawQuad(CLOCKWISE);
    for (int d : {-25, 25}) {
        EXPECT_TRUE(isBackground(nearCentre(d, d))) << d;
        EXPECT_TRUE(isBackground(nearCentre(d, -d))) << d;
    }
}

} // namespace
