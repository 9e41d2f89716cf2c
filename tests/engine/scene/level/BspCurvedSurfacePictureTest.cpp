// A made-up level of one curved surface of 20 x 26 sub-patches: at the
// reader's 8 steps a side one buffer of 66560 triangles, more than one GL
// draw takes, drawn whole by the GL ES driver, in one picture under
// tests/output to be looked at.

#include "BspLevelFixture.h"
#include "engine/scene/SceneDrawingFixture.h"

#include "engine/io/ArchiveTestSupport.h"
#include "engine/io/MemoryFileSystem.h"
#include "engine/video/ImageFileFixtures.h"
#include "engine/video/ScreenPicture.h"

#include "io/IReadFile.h"
#include "scene/level/CBSPMeshFileLoader.h"
#include "scene/level/IBspLevelMesh.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Named, so that its constants stay apart from other test files' compiled in one batch.
namespace bsp_curved_surface {

using namespace vuz;

// Control points: 2 units apart, so the surface spans 80 x 104 units.
const int PATCH_WIDTH = 41;
const int PATCH_HEIGHT = 53;
// The surface spans this much of the window each way from its middle.
const f32 REACH = 0.9f;
const test::Pixel PLAIN = {200, 120, 40, 255};

class BspCurvedSurfacePicture : public test::SceneDrawingTest
{
};

TEST_F(BspCurvedSurfacePicture, ASurfaceOfMoreTrianglesThanOneDrawTakesIsDrawnWhole)
{
    test::BspLevel level;
    level.textures = {test::BSP_PLAIN_TEXTURE};
    level.vertices = test::bspFlatGrid(PATCH_WIDTH, PATCH_HEIGHT);
    test::BspFace surface;
    surface.texture = 0;
    surface.type = test::BSP_PATCH;
    surface.vertexCount = PATCH_WIDTH * PATCH_HEIGHT;
    surface.width = PATCH_WIDTH;
    surface.height = PATCH_HEIGHT;
    level.faces.push_back(surface);

    // The texture comes from a TGA file the driver decodes itself.
    test::Ref<test::MemoryFileSystem> files(new test::MemoryFileSystem());
    imagefile::Bytes texels;
    for (int i = 0; i < 16; ++i)
        texels.insert(texels.end(), {PLAIN.b, PLAIN.g, PLAIN.r});
    const std::string textureName = std::string(test::BSP_PLAIN_TEXTURE) + ".tga";
    files->addFile(textureName, imagefile::asString(imagefile::makeTga(imagefile::tga(2, 4, 4, 24, texels))));
    test::Ref<io::IReadFile> texture(files->createAndOpenFile(textureName.c_str()));
    ASSERT_NE(Driver->getTexture(texture.get()), nullptr);

    const std::string bytes = test::writeBsp(level).bytes;
    test::Ref<io::IReadFile> file(io::createMemoryReadFile(const_cast<char*>(bytes.data()),
                                                           static_cast<s32>(bytes.size()), "maps/curve.bsp", false));
    scene::CBSPMeshFileLoader loader(Manager, files.get());
    test::Ref<scene::IAnimatedMesh> read(loader.createMesh(file.get()));
    ASSERT_NE(read, nullptr);
    scene::IMesh* lightmapped = static_cast<scene::IBspLevelMesh*>(read.get())->getMesh(0);
    // One buffer: the pieces are the driver's.
    ASSERT_EQ(lightmapped->getMeshBufferCount(), 1u);
    scene::IMeshBuffer* buffer = lightmapped->getMeshBuffer(0);
    ASSERT_EQ(buffer->getIndexCount() / 3, 66560u);
    ASSERT_GT(buffer->getIndexCount() / 3, Driver->getMaximalPrimitiveCount());
    buffer->getMaterial().setFlag(video::EMF_BACK_FACE_CULLING, false);

    // The file's x to the right and its z up (the engine's x and y).
    core::matrix4 world;
    world.setScale(core::vector3df(2 * REACH / 80.0f, 2 * REACH / 104.0f, 1.0f));
    world.setTranslation(core::vector3df(-REACH, -REACH, 0));
    Driver->setTransform(video::ETS_WORLD, world);
    clearTo(0.1f, 0.1f, 0.3f);
    Driver->setMaterial(buffer->getMaterial());
    video::glCallCounter().reset();
    Driver->drawMeshBuffer(buffer);
    test::writeScreenPicture(Driver, "scene_bsp_curved_surface.png");
    EXPECT_EQ(video::glCallCounter().draws, 2u);

    const auto plain = [](const test::Pixel& p) {
        return std::abs(p.r - PLAIN.r) <= 8 && std::abs(p.g - PLAIN.g) <= 8 && std::abs(p.b - PLAIN.b) <= 8;
    };
    EXPECT_EQ(test::pixelsFailingInside(REACH, plain), 0);
    const int bottom = static_cast<int>((1.0f - REACH) * 240.0f) + 2;
    EXPECT_FALSE(plain(test::readPixel(160, bottom - 6))) << "below the surface";
    EXPECT_FALSE(plain(test::readPixel(160, 480 - bottom + 6))) << "above the surface";
}

} // namespace bsp_curved_surface
} // namespace
