// A height field drawn whole by a mesh node and through an octree by an
// octree node: the same pixels, fewer indices when only part is in view.
// Each view is one picture under tests/output to be looked at.

#include "engine/scene/SceneDrawingFixture.h"

#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/ScreenPicture.h"

#include "scene/EDebugSceneTypes.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/SMesh.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "scene/octree/COctTreeSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace vuz;

const u32 FIELD_CELLS = 64;
const u32 FIELD_INDICES = FIELD_CELLS * FIELD_CELLS * 6;

// 64 x 64 cells of two triangles over x and z in [0, 64], a slope rising 4
// along x with ripples on it, each vertex coloured by where it is and by the
// ripple, never white; unlit. The slope keeps most triangles off the
// octree's middle planes.
scene::SMesh* makeHeightField()
{
    scene::CMeshBuffer<video::S3DVertex>* buffer = new scene::CMeshBuffer<video::S3DVertex>();
    for (u32 z = 0; z <= FIELD_CELLS; ++z) {
        for (u32 x = 0; x <= FIELD_CELLS; ++x) {
            const f32 ripple = std::sin(x * 0.5f) * std::cos(z * 0.4f);
            const f32 height = 0.0625f * x + 0.15f * ripple;
            const video::SColor colour(255, x * 3, z * 3, 120 + static_cast<s32>(ripple * 100.0f));
            buffer->Vertices.push_back(video::S3DVertex(core::vector3df(static_cast<f32>(x), height, static_cast<f32>(z)),
                                                        core::vector3df(0, 1, 0), colour, core::vector2df(0, 0)));
        }
    }
    const u32 row = FIELD_CELLS + 1;
    for (u32 z = 0; z < FIELD_CELLS; ++z) {
        for (u32 x = 0; x < FIELD_CELLS; ++x) {
            const u16 corner = static_cast<u16>(z * row + x);
            for (u32 offset : {0u, row, 1u, 1u, row, row + 1})
                buffer->Indices.push_back(static_cast<u16>(corner + offset));
        }
    }
    buffer->getMaterial().setFlag(video::EMF_LIGHTING, false);
    buffer->recalculateBoundingBox();
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    mesh->recalculateBoundingBox();
    return mesh;
}

struct FieldView
{
    const char* picture;
    core::vector3df eye;
    core::vector3df target;
};

// From above, +Z up the screen: the whole field, then the quarter at the origin.
const FieldView FULL_VIEW{"scene_octree_full.png", {32, 80, 32}, {32, 0, 32}};
const FieldView QUARTER_VIEW{"scene_octree_quarter.png", {16, 30, 12}, {16, 0, 12}};

class OctTreePicture : public test::SceneDrawingTest
{
protected:
    void TearDown() override
    {
        Field->drop();
        SceneDrawingTest::TearDown();
    }

    static scene::ICameraSceneNode* addViewCamera(scene::ISceneManager* manager, const FieldView& view)
    {
        scene::ICameraSceneNode* camera = manager->addCameraSceneNode(nullptr, view.eye, view.target);
        camera->setUpVector(core::vector3df(0, 0, 1));
        camera->setAspectRatio(320.0f / 480.0f);
        return camera;
    }

    // What the node shows from the view, read back whole.
    std::vector<u8> drawnBy(scene::ISceneNode* node, const FieldView& view, const char* picture = nullptr)
    {
        scene::ICameraSceneNode* camera = addViewCamera(Manager, view);
        placeCamera(camera);
        clearTo(0.0f, 0.0f, 0.0f);
        Manager->drawFrame();
        std::vector<u8> pixels(320 * 480 * 4);
        glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (picture)
            test::writeScreenPicture(Driver, picture);
        camera->remove();
        node->remove();
        return pixels;
    }

    scene::ISceneNode* addOctTree(const core::vector3df& scale = core::vector3df(1, 1, 1))
    {
        scene::ISceneNode* node = Manager->addOctTreeSceneNode(Field, nullptr, -1, 128, false);
        node->setScale(scale);
        node->updateAbsolutePosition(false);
        return node;
    }

    scene::ISceneNode* addMeshNode(const core::vector3df& scale = core::vector3df(1, 1, 1))
    {
        scene::ISceneNode* node = static_cast<scene::ISceneManager*>(Manager)->addMeshSceneNode(Field);
        node->setScale(scale);
        node->updateAbsolutePosition(false);
        return node;
    }

    // The indices an octree node hands the driver from the view, counted
    // through a recording driver of the same screen size.
    u32 octTreeIndicesDrawn(const FieldView& view, const core::vector3df& scale = core::vector3df(1, 1, 1)) const
    {
        test::RecordingVideoDriver* driver = new test::RecordingVideoDriver();
        test::RecordingSceneManager* manager = new test::RecordingSceneManager(driver);
        scene::ISceneNode* node = manager->addOctTreeSceneNode(Field, nullptr, -1, 128, false);
        node->setScale(scale);
        node->updateAbsolutePosition(false);
        addViewCamera(manager, view)->updateAbsolutePosition(false);
        manager->drawFrame();
        u32 count = 0;
        for (const test::DriverCall& call : driver->callsOf("list"))
            count += static_cast<u32>(call.indices.size());
        manager->drop();
        driver->drop();
        return count;
    }

    static u32 whitePixels(const std::vector<u8>& pixels)
    {
        u32 count = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i] == 255 && pixels[i + 1] == 255 && pixels[i + 2] == 255)
                ++count;
        return count;
    }

    static u32 blackPixels(const std::vector<u8>& pixels)
    {
        u32 count = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i] == 0 && pixels[i + 1] == 0 && pixels[i + 2] == 0)
                ++count;
        return count;
    }

    scene::SMesh* Field = makeHeightField();
};

TEST_F(OctTreePicture, ShowsTheSamePixelsAsTheMeshNodeFromAboveAndInPart)
{
    for (const FieldView& view : {FULL_VIEW, QUARTER_VIEW}) {
        SCOPED_TRACE(view.picture);
        const std::vector<u8> whole = drawnBy(addMeshNode(), view);
        const std::vector<u8> sorted = drawnBy(addOctTree(), view, view.picture);
        EXPECT_TRUE(whole == sorted);
        EXPECT_EQ(whitePixels(sorted), 0u);
        // The field and the background both show.
        const u32 background = blackPixels(sorted);
        EXPECT_GT(background, 320u * 480u / 10);
        EXPECT_LT(background, 320u * 480u * 2 / 3);
    }
    // The mesh node draws every index in every view.
    EXPECT_EQ(octTreeIndicesDrawn(FULL_VIEW), FIELD_INDICES);
    EXPECT_LT(octTreeIndicesDrawn(QUARTER_VIEW), FIELD_INDICES / 2);
}

// Stretched along x and squeezed along z, a part of the field in view.
TEST_F(OctTreePicture, AnUnevenlyScaledTreeShowsWhatTheMeshNodeShows)
{
    const core::vector3df scale(4, 1, 0.25f);
    const FieldView view{"scene_octree_scaled.png", {40, 25, 8}, {40, 0, 8}};
    const std::vector<u8> whole = drawnBy(addMeshNode(scale), view);
    const std::vector<u8> sorted = drawnBy(addOctTree(scale), view, view.picture);
    EXPECT_TRUE(whole == sorted);
    const u32 background = blackPixels(sorted);
    EXPECT_GT(background, 320u * 480u / 10);
    EXPECT_LT(background, 320u * 480u * 2 / 3);
    // What lies out of view is still left out.
    EXPECT_LT(octTreeIndicesDrawn(view, scale), FIELD_INDICES / 2);
}

TEST_F(OctTreePicture, DrawsTheBoxesOfItsNodesInWhiteOverTheField)
{
    const std::vector<u8> plain = drawnBy(addOctTree(), FULL_VIEW);
    scene::ISceneNode* node = addOctTree();
    node->setDebugDataVisible(scene::EDS_BBOX_BUFFERS);
    const std::vector<u8> boxed = drawnBy(node, FULL_VIEW, "scene_octree_boxes.png");
    EXPECT_EQ(whitePixels(plain), 0u);
    EXPECT_GT(whitePixels(boxed), 2000u);
    // Elsewhere the field is as it was.
    u32 changed = 0;
    for (size_t i = 0; i < plain.size(); i += 4)
        changed += plain[i] != boxed[i] || plain[i + 1] != boxed[i + 1] || plain[i + 2] != boxed[i + 2];
    EXPECT_EQ(changed, whitePixels(boxed));
}

} // namespace
