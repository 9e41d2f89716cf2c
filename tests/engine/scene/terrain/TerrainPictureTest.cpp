// Terrains drawn by the GL ES driver through a frame of the scene, seen by a
// camera looking down at 45 degrees, each in one picture under tests/output.

#include "RecordingLogger.h"
#include "TerrainFixtures.h"
#include "engine/scene/SceneDrawingFixture.h"

#include "engine/video/ScreenPicture.h"

#include "scene/cameras/ICameraSceneNode.h"
#include "scene/collision/ISceneCollisionManager.h"
#include "scene/meshes/IDynamicMeshBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace vuz;
typedef core::vector3df V;

class TerrainPicture : public test::SceneDrawingTest
{
protected:
    // A side x side height map centred on the origin, scaled by heightScale.
    scene::CTerrainSceneNode* addTerrain(s32 side, f32 heightScale, const std::function<u32(s32, s32)>& pixel)
    {
        const f32 half = (side - 1) / 2.0f;
        auto* node = new scene::CTerrainSceneNode(nullptr, -1, 4, scene::ETPS_17, V(-half, 0, -half),
                                                  core::quaternion(), V(1, heightScale, 1));
        Manager->getRootSceneNode()->addChild(node);
        node->drop();
        const imagefile::Bytes bytes = terrain::bmpHeightMap(side, side, pixel);
        io::IReadFile* file = imagefile::openBytes(bytes, "hill.bmp");
        EXPECT_TRUE(node->loadHeightMap(file, video::SColor(255, 255, 255, 255), 0));
        file->drop();
        node->getMaterial(0).setFlag(video::EMF_LIGHTING, false);
        node->getMaterial(0).setFlag(video::EMF_BACK_FACE_CULLING, false);
        // Green by height, so that the hill shows its shape.
        auto* grid = static_cast<scene::IDynamicMeshBuffer*>(node->getMesh()->getMeshBuffer(0));
        scene::IVertexBuffer& placed = node->getRenderBuffer()->getVertexBuffer();
        for (u32 i = 0; i < placed.size(); ++i)
            placed[i].Color = video::SColor(255, 0, static_cast<u32>(40 + 0.8f * grid->getVertexBuffer()[i].Pos.Y), 0);
        return node;
    }

    // A camera at (0, height, -height) looking at the origin: 45 degrees down.
    scene::ICameraSceneNode* addCamera(f32 height)
    {
        scene::ISceneManager* scene = Manager;
        scene::ICameraSceneNode* camera = scene->addCameraSceneNode(nullptr, V(0, height, -height), V(0, 0, 0));
        camera->setAspectRatio(320.0f / 480.0f);
        camera->updateAbsolutePosition(false);
        return camera;
    }

    // The recording manager's frame leaves the camera out: it is handed to
    // the driver here, as the camera pass would.
    void drawThrough(scene::ICameraSceneNode* camera, const char* picture)
    {
        camera->OnRegisterSceneNode();
        camera->render(nullptr);
        clearTo(0.0f, 0.0f, 0.4f);
        Manager->drawFrame();
        if (picture)
            test::writeScreenPicture(Driver, picture);
    }

    // Counted from the top, as the screen is.
    test::Pixel screenPixel(s32 x, s32 y) const { return test::readPixel(x, Driver->getScreenSize().Height - 1 - y); }

    static bool isClear(const test::Pixel& p) { return p.r == 0 && p.g == 0 && std::abs(p.b - 102) <= 1; }

    u32 terrainPixels() const
    {
        u32 count = 0;
        for (s32 y = 0; y < 480; y += 4)
            for (s32 x = 0; x < 320; x += 4)
                count += isClear(screenPixel(x, y)) ? 0 : 1;
        return count;
    }
};

// A round hill of grey levels up to 255 in the middle of the map.
u32 roundHill(s32 side, s32 x, s32 y)
{
    const f32 c = (side - 1) / 2.0f;
    const f32 r2 = (x - c) * (x - c) + (y - c) * (y - c);
    const f32 sigma = side / 6.0f;
    return terrain::grey(static_cast<u32>(255.0f * std::exp(-r2 / (2 * sigma * sigma))));
}

TEST_F(TerrainPicture, AHillSeenFromAboveStandsWhereItsHeightProjects)
{
    scene::CTerrainSceneNode* node = addTerrain(129, 0.15f, [](s32 x, s32 y) { return roundHill(129, x, y); });
    scene::ICameraSceneNode* camera = addCamera(70.0f);
    EXPECT_EQ(node->getRenderBuffer()->getIndexType(), video::EIT_16BIT);
    drawThrough(camera, "scene_terrain_129.png");
    ASSERT_GT(node->getIndexCount(), 0u);

    const f32 top = node->getHeight(0.0f, 0.0f);
    EXPECT_NEAR(top, 0.15f * 255.0f, 0.5f);
    const core::position2d<s32> peak =
        Manager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(V(0, top, 0), camera);
    ASSERT_TRUE(peak.X > 0 && peak.X < 320 && peak.Y > 0 && peak.Y < 480) << peak.X << ", " << peak.Y;
    // The hilltop's green, 40 + 0.8 * 255, within a pixel's slope.
    const test::Pixel seen = screenPixel(peak.X, peak.Y);
    EXPECT_EQ(seen.r, 0);
    EXPECT_NEAR(seen.g, 244, 12);
    // The foot of the terrain is the darkest green; above the far edge the sky.
    const test::Pixel bottom = screenPixel(160, 470);
    EXPECT_FALSE(isClear(bottom));
    EXPECT_LT(bottom.g, 60);
    EXPECT_TRUE(isClear(screenPixel(160, 5)));
    // The hill over the lower half: its top above the screen's middle row,
    // the ground over every bottom row.
    EXPECT_LT(peak.Y, 240);
    for (s32 x : {10, 160, 310})
        EXPECT_FALSE(isClear(screenPixel(x, 478))) << x;
}

TEST_F(TerrainPicture, AWideMapDrawsThirtyTwoBitIndicesOnlyWhereGLTakesThem)
{
    ASSERT_TRUE(Driver->hasElementIndexUint());
    scene::CTerrainSceneNode* node = addTerrain(257, 0.2f, [](s32 x, s32 y) { return roundHill(257, x, y); });
    EXPECT_EQ(node->getRenderBuffer()->getIndexType(), video::EIT_32BIT);
    scene::ICameraSceneNode* camera = addCamera(140.0f);

    video::glCallCounter().reset();
    drawThrough(camera, "scene_terrain_257.png");
    EXPECT_EQ(video::glCallCounter().draws, 1u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const u32 shown = terrainPixels();
    EXPECT_GT(shown, 1000u); // of 9600 probed
    const core::position2d<s32> centre = Manager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
        V(0, node->getHeight(0.0f, 0.0f), 0), camera);
    EXPECT_NEAR(screenPixel(centre.X, centre.Y).g, 244, 12);

    // A context without the extension: one log line and nothing drawn.
    Driver->setElementIndexUint(false);
    test::AttachedLogger log;
    video::glCallCounter().reset();
    drawThrough(camera, nullptr);
    EXPECT_EQ(video::glCallCounter().draws, 0u);
    EXPECT_EQ(terrainPixels(), 0u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Could not draw: 32-bit indices need GL_OES_element_index_uint.");
}

} // namespace
