// The level as the background node's owner: where its actors go between the
// background's layer groups, the text layer flushed at every call, and the
// background drawn in a world pass the way the level draws it.

#include "states/GSLevel.h"

#include "game/common/draw2d/GraphicsFixtures.h"

#include "contentgen/BackgroundWriter.h"
#include "contentgen/PngFile.h"
#include "nodes/BCLevelSceneNode.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace vuz;

namespace {

TEST(LevelLayers, DrawsTheActorsAfterGroupFourOrAfterTheLastOfFewer)
{
    GSLevel level;
    struct Case
    {
        int layer;
        bool last;
        bool drawnBefore;
        bool drawnAfter;
    } cases[] = {
        {0, false, false, false}, {3, false, false, false}, {4, false, false, true}, {4, true, false, true},
        {4, false, true, true},   {3, true, false, true},   {0, true, false, true},  {5, true, false, false},
        {6, false, false, false},
    };
    for (const Case& c : cases) {
        g_Renderlayer_once = c.drawnBefore;
        level.RenderLayer(c.layer, c.last);
        EXPECT_EQ(g_Renderlayer_once, c.drawnAfter) << c.layer << (c.last ? " last" : "");
    }
    g_Renderlayer_once = true;
    GSLevel another;
    EXPECT_FALSE(g_Renderlayer_once) << "a new level has drawn no actors";
}

class LevelTextLayer : public test::GraphicsRecordingTest
{
};

TEST_F(LevelTextLayer, EveryLayerCallDrawsAndEmptiesTheQueuedQuads)
{
    makeGraphics();
    GSLevel level;
    for (int layer : {0, 4, 7}) {
        test::Quad quad(0, 0, 10, 10);
        video::SMaterial material;
        material.setTexture(0, &makeTexture("glyphs"));
        const u16 indices[6] = {0, 1, 2, 0, 2, 3};
        Layer->AppendQuad(material, quad.v, 4, indices, 6);
        Driver->Calls.clear();
        level.RenderLayer(layer, false);
        EXPECT_EQ(Driver->callsOf("list").size(), 1u) << layer;
        EXPECT_EQ(Layer->GetBatchVertices(0).size(), 0u) << layer;
    }
}

// A background written by the generator's writer, drawn by the node in the
// level's world pass on the game's turned screen.
class LevelBackgroundPass : public test::GraphicsDrawingTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(::getcwd(PreviousDirectory, sizeof PreviousDirectory), nullptr);
        ASSERT_EQ(::chdir(Dir.root().c_str()), 0);
        GraphicsDrawingTest::SetUp();
    }

    void TearDown() override
    {
        GraphicsDrawingTest::TearDown();
        ASSERT_EQ(::chdir(PreviousDirectory), 0);
    }

    test::TempDir Dir;
    char PreviousDirectory[4096] = {};
};

// A texture of two solid halves, red over green.
std::vector<std::uint8_t> redOverGreen()
{
    contentgen::RgbaImage image;
    image.Width = 4;
    image.Height = 4;
    for (std::uint32_t i = 0; i < 16; ++i)
        image.Pixels.insert(image.Pixels.end(), {std::uint8_t(i < 8 ? 255 : 0), std::uint8_t(i < 8 ? 0 : 255), 0, 255});
    return contentgen::encodePng(image);
}

TEST_F(LevelBackgroundPass, TheCameraCentreShowsTheBackgroundUnderIt)
{
    // Red around the camera's game point, green around its mirror image: a
    // background written with game y unnegated would show green.
    const std::vector<std::uint8_t> png = redOverGreen();
    Dir.write("data/bg.png", std::string(png.begin(), png.end()));
    contentgen::BackgroundData background;
    background.Materials = {"data/bg.png"};
    contentgen::BackgroundBlock block;
    block.Quads = {contentgen::gameRectQuad(650, 350, 100, 100, 0, 0.1f, 1, 0.4f),
                   contentgen::gameRectQuad(650, -450, 100, 100, 0, 0.6f, 1, 0.9f)};
    background.Blocks = {block};
    ASSERT_EQ(contentgen::fillBackgroundGrid(background, contentgen::GridOptions()), "");
    const std::vector<std::uint8_t> bytes = contentgen::writeBackground(background);
    Dir.write("data/bg.bin", std::string(bytes.begin(), bytes.end()));

    GSLevel level;
    level.m_camera.m_x = 700;
    level.m_camera.m_y = 400;
    BCLevelSceneNode* node = new BCLevelSceneNode(Device->getSceneManager()->getRootSceneNode(),
                                                  Device->getSceneManager(), -1, &level, core::vector3df(),
                                                  core::quaternion(), core::vector3df(1, 1, 1));
    ASSERT_TRUE(node->LoadLevelData("data/bg.bin"));
    clearScreen();
    Gfx->Start2DRender(level.m_camera.m_x, -level.m_camera.m_y);
    node->render(nullptr);
    Gfx->End2DRender();
    EXPECT_TRUE(test::isRed(test::readPixel(160, 240)));
    node->remove();
    node->drop();
}

} // namespace
