// Faces drawn by the level shader node on the GL ES driver, one picture each
// under tests/output to be looked at: a stage that scrolls its texture by
// half a width per second, at 1 s, from a script of line feeds alone; and a
// second stage added over the first where the depth is equal.

#include "BspScripts.h"
#include "engine/scene/SceneDrawingFixture.h"

#include "engine/video/ScreenPicture.h"

#include "io/IReadFile.h"
#include "scene/level/CBspShaderSceneNode.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using namespace vuz;
using namespace vuz::scene;

class BspShaderPicture : public test::SceneDrawingTest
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

    void loadTextures(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            io::IReadFile* picture = Files->createAndOpenFile(name);
            EXPECT_NE(Driver->getTexture(picture), nullptr) << name;
            picture->drop();
        }
    }

    // The scripts' shader of that name on a face over the whole screen.
    ISceneNode* addFace(const char* shaderName)
    {
        Level = new CBspLevelMesh(Files, Manager);
        const bspshader::SShader* shader = Level->getShader(shaderName, false);
        if (!shader)
            return nullptr;
        CMeshBuffer<video::S3DVertex2TCoords>* face = screenFace();
        ISceneNode* node = new CBspShaderSceneNode(Manager->getRootSceneNode(), Manager, -1, Files, face, shader);
        node->drop();
        face->drop();
        return node;
    }

    test::MemoryFileSystem* Files = new test::MemoryFileSystem();
    CBspLevelMesh* Level = nullptr;
};

TEST_F(BspShaderPicture, LeftHalfShowsTheTextureRightHalfAtOneSecond)
{
    // Left half red, right half green: four texels each, so that filtering
    // blends only near the borders.
    Files->addFile("textures/scroll.tga", test::tgaRow({0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00,
                                                        0x00FF00, 0x00FF00}));
    // Line feeds alone, as many scripts come.
    Files->addFile("scripts/scroll.shader",
                   "textures/scroll/face\n{\ncull none\n{\nmap textures/scroll.tga\ntcmod scroll 0.5 0\n}\n}\n");
    loadTextures({"textures/scroll.tga"});
    ISceneNode* node = addFace("textures/scroll/face");
    ASSERT_NE(node, nullptr);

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

TEST_F(BspShaderPicture, AnEqualDepthStageIsAddedOverTheFirst)
{
    Files->addFile("textures/red.tga", test::tgaRow({0xFF0000, 0xFF0000}));
    Files->addFile("textures/green.tga", test::tgaRow({0x00FF00, 0x00FF00}));
    Files->addFile("scripts/equal.shader", "textures/equal/face\n{\ncull none\n{\nmap textures/red.tga\n}\n"
                                           "{\nmap textures/green.tga\nblendfunc gl_one gl_one\n"
                                           "depthfunc equal\n}\n}\n");
    loadTextures({"textures/red.tga", "textures/green.tga"});
    ASSERT_NE(addFace("textures/equal/face"), nullptr);

    clearTo(0.1f, 0.1f, 0.3f);
    Manager->drawFrame();
    test::writeScreenPicture(Driver, "scene_shader_depth_equal.png");

    // Red from the first stage plus green from the second.
    for (int y : {120, 240, 360}) {
        for (int x : {80, 240}) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const test::Pixel seen = test::readPixel(x, y);
            EXPECT_EQ(seen.r, 255);
            EXPECT_EQ(seen.g, 255);
            EXPECT_EQ(seen.b, 0);
        }
    }
}

} // namespace
