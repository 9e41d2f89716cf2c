// A grid of 190 x 190 vertices in one object-file group: one buffer of
// 71442 triangles, more than one GL draw takes, drawn whole by the GL ES
// driver through a mesh node, in one picture under tests/output to be
// looked at.

#include "engine/scene/SceneDrawingFixture.h"

#include "engine/io/ArchiveTestSupport.h"
#include "engine/io/MemoryFileSystem.h"
#include "engine/video/ScreenPicture.h"

#include "scene/meshes/obj/COBJMeshFileLoader.h"
#include "scene/nodes/IMeshSceneNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Named, so that its constants stay apart from other test files' compiled in one batch.
namespace obj_grid {

using namespace vuz;
using test::Ref;

const u32 GRID_SIDE = 190;
// The grid spans this much of the window each way from its middle (clip units).
const f32 GRID_REACH = 0.9f;

// Rows of vertices from the bottom up, each a row of quads, so that the
// triangles past the first 65535 are the grid's top rows.
std::string gridObject()
{
    std::string text = "g grid\n";
    const f32 step = 2.0f * GRID_REACH / static_cast<f32>(GRID_SIDE - 1);
    const auto at = [step](u32 i) { return std::to_string(-GRID_REACH + step * static_cast<f32>(i)); };
    for (u32 y = 0; y < GRID_SIDE; ++y)
        for (u32 x = 0; x < GRID_SIDE; ++x)
            text += "v " + at(x) + " " + at(y) + " 0\n";
    for (u32 y = 0; y + 1 < GRID_SIDE; ++y) {
        for (u32 x = 0; x + 1 < GRID_SIDE; ++x) {
            const u32 corner = y * GRID_SIDE + x + 1;
            text += "f " + std::to_string(corner) + " " + std::to_string(corner + 1) + " "
                + std::to_string(corner + 1 + GRID_SIDE) + " " + std::to_string(corner + GRID_SIDE) + "\n";
        }
    }
    return text;
}

class OBJGridPicture : public test::SceneDrawingTest
{
};

TEST_F(OBJGridPicture, AGridOfMoreTrianglesThanOneDrawTakesIsDrawnWhole)
{
    Ref<test::MemoryFileSystem> files(new test::MemoryFileSystem());
    files->addFile("models/grid.obj", gridObject());
    Ref<io::IReadFile> file(files->createAndOpenFile("models/grid.obj"));
    scene::COBJMeshFileLoader loader(Manager, files.get());
    Ref<scene::IAnimatedMesh> mesh(loader.createMesh(file.get()));
    ASSERT_NE(mesh, nullptr);
    // One buffer: the pieces are the driver's.
    ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
    const scene::IMeshBuffer* buffer = mesh->getMesh(0)->getMeshBuffer(0);
    EXPECT_EQ(buffer->getVertexCount(), GRID_SIDE * GRID_SIDE);
    ASSERT_EQ(buffer->getIndexCount() / 3, 71442u);
    ASSERT_GT(buffer->getIndexCount() / 3, Driver->getMaximalPrimitiveCount());

    scene::ISceneManager* manager = Manager;
    scene::IMeshSceneNode* node = manager->addMeshSceneNode(mesh->getMesh(0));
    node->setMaterialFlag(video::EMF_LIGHTING, false);
    // Which way the triangles face is not what this picture shows.
    node->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
    clearTo(0.1f, 0.1f, 0.3f);
    video::glCallCounter().reset();
    Manager->drawFrame();
    test::writeScreenPicture(Driver, "scene_obj_grid.png");
    EXPECT_EQ(video::glCallCounter().draws, 2u);

    // Every pixel inside the grid, its top rows included, is painted.
    EXPECT_EQ(test::pixelsFailingInside(GRID_REACH, [](const test::Pixel& p) { return p.r > 100; }), 0);
    const int bottom = static_cast<int>((1.0f - GRID_REACH) * 240.0f) + 2;
    EXPECT_LT(test::readPixel(160, bottom - 6).r, 40) << "below the grid";
    EXPECT_LT(test::readPixel(160, 480 - bottom + 6).r, 40) << "above the grid";
    node->remove();
}

} // namespace obj_grid
} // namespace
