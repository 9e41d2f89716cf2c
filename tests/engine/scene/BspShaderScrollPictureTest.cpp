// A face drawn by the level shader node on the GL ES driver with a stage that
// scrolls its texture by half a width per second, at 1 s, in one picture
// under tests/output to be looked at; its script has line feeds alone.

#include "BspScripts.h"
#include "SceneDrawingFixture.h"

#include "engine/video/ScreenPicture.h"

#include "io/IReadFile.h"
#include "scene/CBspShaderSceneNode.h"

#include <gtest/gtest.h>

namespace {

using namespace vuz;
using namespace vuz::scene;

class BspShaderScrollPicture : public test::SceneDrawingTest
{
protected:
    void TearDown() override
    {
        if (Level)
            Level->drop();
        Files->drop();
        test::SceneDrawingTest::TearDown();
    }

    // The whole screen (clip coordinates), u running left to right.
    static CMeshBuffer<video::S3DVertex2TCoords>* screenFace()
    {
        auto* buffer = new CMeshBuffer<video::S3DVertex2TCoords>();
        const f32 corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            const core::vector2df uv((c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f);
            buffer->Vertices.push_back(video::S3DVertex2TCoords(core::vector3df(c[0], c[1], 0),
                                                                core::vector3df(0, 0, -1),
                                                                video::SColor(0xFFFFFFFF), uv, uv));
        }
        for (u16 index : {0, 1, 2, 0, 2, 3})
            buffer->Indices.push_back(index);
        buffer->recalculateBoundingBox();
        return buffer;
    }

    test::MemoryFileSystem* Files = new test::MemoryFileSystem();
    CBspLevelMesh* Level = nullptr;
};

TEST_F(BspShaderScrollPicture, LeftHalfShowsTheTextureRightHalfAtOneSecond)
{
    // Left half red, right half green: four texels each, so that filtering
    // blends only near the borders.
    Files->addFile("textures/scroll.tga", test::tgaRow({0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00,
                                                        0x00FF00, 0x00FF00}));
    // Line feeds alone, as many scripts come.
    Files->addFile("scripts/scroll.shader",
                   "textures/scroll/face\n{\ncull none\n{\nmap textures/scroll.tga\ntcmod scroll 0.5 0\n}\n}\n");
    io::IReadFile* picture = Files->createAndOpenFile("textures/scroll.tga");
    ASSERT_NE(Driver->getTexture(picture), nullptr);
    picture->drop();

    Level = new CBspLevelMesh(Files, Manager);
    const bspshader::SShader* shader = Level->getShader("textures/scroll/face", false);
    ASSERT_NE(shader, nullptr);
    CMeshBuffer<video::S3DVertex2TCoords>* face = screenFace();
    ISceneNode* node =
        new CBspShaderSceneNode(Manager->getRootSceneNode(), Manager, -1, Files, face, shader);
    node->drop();
    face->drop();

    clearTo(0.1f, 0.1f, 0.3f);
    node->OnAnimate(1000);
    Manager->drawFrame();
    test::writeScreenPicture(Driver, "scene_shader_scroll.png");

    // u + 0.5: the left half reads the right texel, the right half wraps to the left one.
    for (int y : {120, 240, 360}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(test::isGreen(test::readPixel(80, y)));
        EXPECT_TRUE(test::isGreen(test::readPixel(50, y)));
        EXPECT_TRUE(test::isRed(test::readPixel(240, y)));
        EXPECT_TRUE(test::isRed(test::readPixel(270, y)));
    }
}

} // namespace
