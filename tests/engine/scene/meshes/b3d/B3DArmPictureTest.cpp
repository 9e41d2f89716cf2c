// The skinned arm read from a .b3d file, textured red on its near half and
// green on its far half, unlit as its brush asks and with back faces culled,
// posed at frame 10 and drawn by the GL ES driver: its far half stands up a
// quarter turn. One picture under tests/output to be
// looked at.

#include "B3dWriter.h"
#include "engine/scene/skinned/ArmPicture.h"

#include "engine/io/ArchiveTestSupport.h"
#include "engine/video/ImageFileFixtures.h"
#include "engine/video/ScreenPicture.h"

#include "io/IReadFile.h"
#include "scene/meshes/IMeshBuffer.h"
#include "scene/meshes/b3d/CB3DMeshFileLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
namespace b3d_picture {

using namespace vuz;

class B3dArmPicture : public test::ArmPictureTest
{
protected:
    // 4 x 4 texels: the left two columns red, the right two green.
    void addArmTexture(const c8* name)
    {
        imagefile::Bytes texels;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                const bool red = column < 2;
                texels.insert(texels.end(), {0, static_cast<u8>(red ? 0 : 255), static_cast<u8>(red ? 255 : 0)});
            }
        const std::string bytes = imagefile::asString(imagefile::makeTga(imagefile::tga(2, 4, 4, 24, texels)));
        test::Ref<io::IReadFile> file(
            io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()), name, false));
        ASSERT_NE(Driver->getTexture(file.get()), nullptr);
    }
};

bool near(const test::Pixel& p, int r, int g, int b)
{
    return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
}
bool isTexelRed(const test::Pixel& p) { return near(p, 255, 0, 0); }
bool isTexelGreen(const test::Pixel& p) { return near(p, 0, 255, 0); }
bool isClearColour(const test::Pixel& p) { return near(p, 26, 26, 77); }

TEST_F(B3dArmPicture, TheTexturedArmStandsUpAtFrameTen)
{
    addArmTexture("models/arm.tga");
    scene::CB3DMeshFileLoader* loader = new scene::CB3DMeshFileLoader(Manager);
    const std::string bytes = test::b3dSkin().bytes();
    test::Ref<io::IReadFile> file(io::createMemoryReadFile(const_cast<char*>(bytes.data()),
                                                           static_cast<s32>(bytes.size()), "models/arm.b3d", false));
    scene::IAnimatedMesh* arm = loader->createMesh(file.get());
    loader->drop();
    ASSERT_NE(arm, nullptr);

    // Drawn straight from the mesh: a node plays frames below the frame
    // count only, and the arm's last key is at frame 10 itself.
    scene::IMesh* posed = arm->getMesh(10);
    ASSERT_EQ(posed->getMeshBufferCount(), 1u);
    const video::SMaterial& material = posed->getMeshBuffer(0)->getMaterial();
    ASSERT_TRUE(material.getFlag(video::EMF_BACK_FACE_CULLING));
    ASSERT_FALSE(material.getFlag(video::EMF_LIGHTING)) << "the brush is full bright";
    ASSERT_NE(material.getTexture(0), nullptr);
    core::matrix4 world;
    world.setScale(core::vector3df(ARM_SCALE, ARM_SCALE, ARM_SCALE));
    world.setTranslation(core::vector3df(ARM_LEFT, 0.0f, 0.0f));

    clearTo(0.1f, 0.1f, 0.3f);
    Driver->setTransform(video::ETS_WORLD, world);
    Driver->setMaterial(material);
    Driver->drawMeshBuffer(posed->getMeshBuffer(0));
    arm->drop();
    test::writeScreenPicture(Driver, "scene_b3d_arm.png");

    // Points are taken where the filtered texture is pure: u within the
    // middles of its two halves, away from where repeat blends its edges.
    // The near half stays in the texture's red.
    EXPECT_TRUE(isTexelRed(armPixel(0.125f, 0.2f)));
    EXPECT_TRUE(isTexelRed(armPixel(0.1f, 0.3f)));
    // The far edge turned about the arm joint at (1, 0) to run from (0.5, 1)
    // to (1.5, 1): green above the straight arm's top edge ...
    EXPECT_TRUE(isTexelGreen(armPixel(0.7f, 0.6f)));
    EXPECT_TRUE(isTexelGreen(armPixel(0.9f, 0.7f)));
    // ... and nothing left where the straight far half was.
    EXPECT_TRUE(isClearColour(armPixel(1.8f, 0.0f)));
    EXPECT_TRUE(isClearColour(armPixel(1.5f, -0.3f)));
    EXPECT_TRUE(isClearColour(armPixel(1.0f, 1.2f)));
    // The far bottom corner stands at (1.5, 1) itself, not short of it as
    // at an earlier frame.
    EXPECT_FALSE(isClearColour(armPixel(1.44f, 0.97f)));
    EXPECT_TRUE(isClearColour(armPixel(1.56f, 0.97f)));
}

} // namespace b3d_picture
} // namespace
