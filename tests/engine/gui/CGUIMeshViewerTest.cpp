/*
 * Checks a GUI element that plays an animated mesh inside a sunken frame, by recording the driver
 * calls of single draws. A test gives the viewer a mesh, sets the engine time, draws once and
 * compares the recorded rectangles, viewports, material and primitive lists with worked values.
 * The frame shown follows from the engine time and the mesh's frame count, so time may jump freely
 * between cases. Meshes and textures are reference counted, so the tests also balance their own
 * references against the viewer's.
 */
#include "DrivenClock.h"
#include "engine/gui/GuiTestSupport.h"
#include "engine/scene/meshes/md2/Md2Writer.h"
#include "engine/scene/nodes/FakeKeyframeMeshes.h"
#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/TestTexture.h"

#include "core/os.h"
#include "gui/CGUIEnvironment.h"
#include "gui/IGUIMeshViewer.h"
#include "io/CAttributes.h"
#include "scene/meshes/CMeshBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// A viewer at (0, 0)-(100, 100) in a recording parent over the whole screen,
// engine time set by hand on a clock that does not move.
class GuiMeshViewer : public ::testing::Test
{
protected:
    GuiMeshViewer()
        : clock(0), driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)),
          hub(env)
    {
        // Engine time is static state that outlives a test, so it is set to 0 here and put back to
        // 0 on teardown.
        os::Timer::setTime(0);
        parent = test::addRecording(env, env->getRootGUIElement(), "parent", Rect(0, 0, 320, 480), &log);
        viewer = hub->addMeshViewer(Rect(0, 0, 100, 100), parent, 3);
    }
    ~GuiMeshViewer() override
    {
        // The environment goes first, while the driver and `log` that it and its elements use
        // still exist; members are destroyed only after this body.
        env->drop();
        driver->drop();
        os::Timer::setTime(0);
    }

    // The calls of one draw of the viewer at engine time t.
    void drawAt(u32 t)
    {
        os::Timer::setTime(t);
        // Clearing first leaves only this draw's calls, which the checks by index rely on.
        driver->Calls.clear();
        viewer->draw();
    }

    test::DrivenClock clock;
    // Members are built in declaration order: `env` is given `driver` and `hub` is set from `env`,
    // so these three must keep this order.
    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    IGUIEnvironment* hub;
    test::EventLog log;
    test::RecordingElement* parent;
    IGUIMeshViewer* viewer;
};

// Where the reader puts a vertex at a frame: keys 4 frames apart, blended in
// between, the last key held.
core::vector3df framePosition(const test::Md2Writer& file, s32 frame, u32 vertex)
{
    // Needs at least one key, since `size() - 1` would wrap on an empty list, and a frame that is
    // not negative.
    const size_t last = file.frames.size() - 1;
    const size_t key = static_cast<size_t>(frame / 4);
    const f32 fraction = static_cast<f32>(frame % 4) / 4.0f;
    // Both ends are clamped to the last key, so from there on `from` equals `to` and the blend
    // changes nothing. Before it, frame 49 is key 12 with fraction 0.25, and frame 95 is key 23
    // with fraction 0.75.
    const core::vector3df from = file.meshPosition(key < last ? key : last, vertex);
    const core::vector3df to = file.meshPosition(key + 1 < last ? key + 1 : last, vertex);
    return from + (to - from) * fraction;
}

TEST_F(GuiMeshViewer, PlaysTheHundredFrameModelAtFiftyFramesASecond)
{
    const test::Md2Writer file = test::Md2Writer::hundredFrames();
    scene::IAnimatedMesh* mesh = test::readMd2(file.bytes(), "stand.md2");
    ASSERT_NE(nullptr, mesh);
    ASSERT_EQ(100u, mesh->getFrameCount());
    viewer->setMesh(mesh);
    // The viewer's own reference keeps the mesh alive from here on.
    mesh->drop();

    // Fifty frames a second is 20 ms a frame, so the frame is time / 20 rounded down, modulo 100:
    // 19 gives 0, 20 gives 1, 2000 wraps to 0 and 2041 gives 102 % 100 = 2.
    struct Case
    {
        u32 time;
        s32 frame;
    } cases[] = {{0, 0}, {19, 0}, {20, 1}, {39, 1}, {990, 49}, {1900, 95}, {2000, 0}, {2041, 2}};
    for (const Case& c : cases) {
        drawAt(c.time);
        const std::vector<test::DriverCall> lists = driver->callsOf("list");
        ASSERT_EQ(1u, lists.size()) << c.time;
        ASSERT_EQ(3u, lists[0].vertices.size());
        for (u32 v = 0; v < 3; ++v) {
            const core::vector3df expected = framePosition(file, c.frame, v);
            EXPECT_NEAR(expected.X, lists[0].vertices[v].Pos.X, 1e-4f) << "t " << c.time << " vertex " << v;
            EXPECT_NEAR(expected.Y, lists[0].vertices[v].Pos.Y, 1e-4f) << "t " << c.time << " vertex " << v;
        }
        EXPECT_EQ(1u, lists[0].primitiveCount);
    }
}

TEST_F(GuiMeshViewer, AsksForTheFrameAtFullDetailWithoutLoopLimits)
{
    test::FakeAnimatedMesh* mesh = new test::FakeAnimatedMesh(7, {0});
    // A frame count of 0 must still lead to a request for frame 0, without dividing by the count.
    test::FakeAnimatedMesh* still = new test::FakeAnimatedMesh(0, {0});
    // The 7-frame mesh wraps at 7 * 20 = 140 ms: 139 is still frame 6, 140 starts again at 0, and
    // 1000 / 20 = 50 gives 50 % 7 = 1.
    struct Case
    {
        test::FakeAnimatedMesh* mesh;
        u32 time;
        s32 frame;
    } cases[] = {{mesh, 139, 6}, {mesh, 140, 0}, {mesh, 1000, 1}, {still, 0, 0}, {still, 5000, 0}};
    for (const Case& c : cases) {
        viewer->setMesh(c.mesh);
        // Cleared after `setMesh`, so the single request expected below is the draw's.
        c.mesh->Requests.clear();
        drawAt(c.time);
        ASSERT_EQ(1u, c.mesh->Requests.size()) << c.time;
        EXPECT_EQ(c.frame, c.mesh->Requests[0].frame) << c.time;
        EXPECT_EQ(255, c.mesh->Requests[0].detail);
        EXPECT_EQ(-1, c.mesh->Requests[0].start);
        EXPECT_EQ(-1, c.mesh->Requests[0].end);
    }
    // This releases the viewer's reference, so the drops below give up the last ones.
    viewer->setMesh(nullptr);
    mesh->drop();
    still->drop();
}

TEST_F(GuiMeshViewer, DrawsASunkenFrameThenTheMeshInAViewportInsideIt)
{
    // Two buffers, so two lists must follow a single transform and material.
    test::FakeAnimatedMesh* mesh = new test::FakeAnimatedMesh(1, {0, 0});
    viewer->setMesh(mesh);
    video::SMaterial material;
    material.setMaterialType(video::EMT_TRANS_ADD);
    material.setFlag(video::EMF_LIGHTING, false);
    viewer->setMaterial(material);
    const Rect before(5, 6, 300, 400);
    // A viewport unlike the viewer's makes the restoring visible. The call recorded here is wiped
    // by `drawAt`, so `viewports[0]` belongs to the draw.
    driver->setViewPort(before);

    drawAt(0);
    EXPECT_EQ("rectangle rectangle rectangle rectangle viewport transform material list list viewport",
              driver->sequence());

    // Top and left in the shadow colour, right and bottom in the highlight.
    IGUISkin* skin = env->getSkin();
    const std::vector<test::DriverCall> bars = driver->callsOf("rectangle");
    // The bars are one pixel thick; the right and bottom ones start at 99 because the lower right
    // corner lies just outside a rectangle.
    const struct
    {
        Rect dest;
        EGUI_DEFAULT_COLOR colour;
    } frame[] = {{Rect(0, 0, 100, 1), EGDC_3D_SHADOW},
                 {Rect(0, 0, 1, 100), EGDC_3D_SHADOW},
                 {Rect(99, 0, 100, 100), EGDC_3D_HIGHLIGHT},
                 {Rect(0, 99, 100, 100), EGDC_3D_HIGHLIGHT}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(frame[i].dest, bars[i].dest) << i;
        EXPECT_EQ(skin->getColor(frame[i].colour), bars[i].leftUp) << i;
        EXPECT_TRUE(bars[i].clipped);
        EXPECT_EQ(viewer->getAbsoluteClippingRect(), bars[i].clip);
    }

    const std::vector<test::DriverCall> viewports = driver->callsOf("viewport");
    // One pixel in from each edge, so the mesh cannot paint over the frame.
    EXPECT_EQ(Rect(1, 1, 99, 99), viewports[0].dest);
    EXPECT_EQ(before, viewports[1].dest);
    EXPECT_EQ(before, driver->getViewPort());

    const std::vector<test::DriverCall> transforms = driver->callsOf("transform");
    // Setting the identity keeps a world transform left by earlier drawing from moving the mesh.
    EXPECT_EQ(video::ETS_WORLD, transforms[0].state);
    EXPECT_TRUE(transforms[0].matrix.isIdentity());

    // The viewer's own material, not the buffers'.
    const test::DriverCall used = driver->callsOf("material")[0];
    EXPECT_EQ(video::EMT_TRANS_ADD, used.material.getMaterialType());
    EXPECT_FALSE(used.material.getFlag(video::EMF_LIGHTING));

    for (const test::DriverCall& list : driver->callsOf("list")) {
        EXPECT_EQ(video::EPT_TRIANGLES, list.primitiveType);
        EXPECT_EQ(2u, list.primitiveCount);
        EXPECT_EQ(4u, list.vertices.size());
    }
    viewer->setMesh(nullptr);
    mesh->drop();
}

TEST_F(GuiMeshViewer, ABufferIsDrawnAsWholeTrianglesFromItsVertexRange)
{
    test::FakeAnimatedMesh* mesh = new test::FakeAnimatedMesh(1, {});
    scene::CMeshBuffer<video::S3DVertex2TCoords>* buffer = new scene::CMeshBuffer<video::S3DVertex2TCoords>();
    const video::S3DVertex2TCoords corners[] = {
        {0, 0, 0, 0, 0, 1, video::SColor(0xFFFFFFFF), 0, 0, 0, 0},
        {1, 0, 0, 0, 0, 1, video::SColor(0xFFFFFFFF), 1, 0, 1, 0},
        {0, 1, 0, 0, 0, 1, video::SColor(0xFFFFFFFF), 0, 1, 0, 1},
    };
    // Seven indices make 7 / 3 = 2 whole triangles, and the seventh must not be passed on.
    const u16 indices[] = {0, 1, 2, 2, 1, 0, 1};
    buffer->append(corners, 3, indices, 7);
    mesh->Frame->addMeshBuffer(buffer);
    // The mesh's frame holds its own reference, so the buffer lives on after this drop.
    buffer->drop();
    viewer->setMesh(mesh);

    drawAt(0);
    const std::vector<test::DriverCall> lists = driver->callsOf("list");
    ASSERT_EQ(1u, lists.size());
    EXPECT_EQ(2u, lists[0].primitiveCount);
    EXPECT_EQ((std::vector<u16>{0, 1, 2, 2, 1, 0}), lists[0].indices);
    EXPECT_EQ(video::EVT_2TCOORDS, lists[0].vertexType);
    EXPECT_EQ(video::EIT_16BIT, lists[0].indexType);
    EXPECT_EQ(3u, lists[0].vertices2TCoords.size());
    EXPECT_EQ(0u, lists[0].firstVertex);
    viewer->setMesh(nullptr);
    mesh->drop();
}

TEST_F(GuiMeshViewer, TheViewportIsTheInsideClippedThenTurnedIntoTheWindowsPixels)
{
    // The one-pixel inset comes before the clipping: 250 to 350 becomes 251 to 349 and is then cut
    // at the parent's 320, where clipping first would end at 319. A viewer wholly outside
    // collapses to zero width at 320. Turning comes last and mirrors within the 320 by 480 screen:
    // at 180 degrees, 1 to 99 becomes 320 - 99 = 221 to 319 across and 480 - 99 = 381 to 479 down.
    struct Case
    {
        const char* what;
        Rect viewerRect;
        video::E_ORTHO_ORIENTATION orientation;
        Rect viewport;
    } cases[] = {
        {"reaching past the parent's right", Rect(250, 10, 350, 110), video::EOO_0, Rect(251, 11, 320, 109)},
        {"above the parent's top", Rect(10, -30, 110, 70), video::EOO_0, Rect(11, 0, 109, 69)},
        {"wholly outside", Rect(400, 10, 500, 110), video::EOO_0, Rect(320, 11, 320, 109)},
        {"turned 90", Rect(0, 0, 100, 100), video::EOO_90, Rect(221, 1, 319, 99)},
        {"turned 180", Rect(0, 0, 100, 100), video::EOO_180, Rect(221, 381, 319, 479)},
        {"turned -90", Rect(0, 0, 100, 100), video::EOO_MINUS_90, Rect(1, 381, 99, 479)},
    };
    test::FakeAnimatedMesh* mesh = new test::FakeAnimatedMesh(1, {0});
    viewer->setMesh(mesh);
    for (const Case& c : cases) {
        // The parent starts at (0, 0), so these relative rectangles are the absolute ones too.
        viewer->setRelativePosition(c.viewerRect);
        driver->setOrientation2D(c.orientation);
        drawAt(0);
        const std::vector<test::DriverCall> viewports = driver->callsOf("viewport");
        // One call sets the viewport and one restores it, even when the clipped inside is empty.
        ASSERT_EQ(2u, viewports.size()) << c.what;
        EXPECT_EQ(c.viewport, viewports[0].dest) << c.what;
        // The frame stays in the GUI's own coordinates.
        const Rect& a = viewer->getAbsolutePosition();
        EXPECT_EQ(Rect(a.UpperLeftCorner.X, a.UpperLeftCorner.Y, a.LowerRightCorner.X, a.UpperLeftCorner.Y + 1),
                  driver->callsOf("rectangle")[0].dest)
            << c.what;
    }
    viewer->setMesh(nullptr);
    mesh->drop();
}

TEST_F(GuiMeshViewer, WithoutAFrameToShowOnlyTheFrameAndTheChildrenAreDrawn)
{
    test::EventLog childLog;
    test::RecordingElement* child = test::addRecording(env, viewer, "child", Rect(10, 10, 20, 20), &childLog);
    // At time 60 this mesh is due to show frame 60 / 20 = 3 of its 10, so the count alone does not
    // tell the viewer that there is nothing to draw; it must cope with getting no frame.
    test::FakeAnimatedMesh* empty = new test::FakeAnimatedMesh(10, {0});
    empty->NoFrames = true;
    struct Case
    {
        const char* what;
        scene::IAnimatedMesh* mesh;
    } cases[] = {{"no mesh", nullptr}, {"a mesh without the frame", empty}};
    for (const Case& c : cases) {
        viewer->setMesh(c.mesh);
        childLog.clear();
        drawAt(60);
        EXPECT_EQ("rectangle rectangle rectangle rectangle", driver->sequence()) << c.what;
        // Children do not depend on the mesh: they are drawn once per draw in both cases.
        EXPECT_EQ(test::EventLog{"child:draw"}, childLog) << c.what;
    }
    viewer->setMesh(nullptr);
    empty->drop();
    // The child logs into this test's log: it goes before the log does.
    child->remove();
}

TEST_F(GuiMeshViewer, DrawsNothingWhileInvisibleAndNoFrameWithoutASkin)
{
    test::FakeAnimatedMesh* mesh = new test::FakeAnimatedMesh(1, {0});
    viewer->setMesh(mesh);
    viewer->setVisible(false);
    drawAt(0);
    EXPECT_TRUE(driver->Calls.empty());

    viewer->setVisible(true);
    // The frame takes its colours from the skin, so without one the four rectangles are left out,
    // while the mesh is still drawn.
    env->setSkin(nullptr);
    drawAt(0);
    EXPECT_EQ("viewport transform material list viewport", driver->sequence());
    viewer->setMesh(nullptr);
    mesh->drop();
}

TEST_F(GuiMeshViewer, HoldsOneReferenceToItsMeshAndItsMaterialsTextures)
{
    // A new object starts with a count of 1, the test's own, so 2 below means that the viewer
    // holds exactly one more.
    test::FakeAnimatedMesh* first = new test::FakeAnimatedMesh(1, {0});
    test::FakeAnimatedMesh* second = new test::FakeAnimatedMesh(1, {0});
    EXPECT_EQ(nullptr, viewer->getMesh());

    viewer->setMesh(first);
    EXPECT_EQ(2, first->getReferenceCount());
    // Setting the same mesh again must neither add a reference nor lose the one already held.
    viewer->setMesh(first);
    EXPECT_EQ(2, first->getReferenceCount());
    viewer->setMesh(second);
    EXPECT_EQ(1, first->getReferenceCount());
    EXPECT_EQ(2, second->getReferenceCount());
    EXPECT_EQ(second, viewer->getMesh());

    test::TestTexture* texture = new test::TestTexture("skin", {8, 8});
    video::SMaterial material;
    material.setTexture(0, texture);
    viewer->setMaterial(material);
    EXPECT_EQ(texture, viewer->getMaterial().getTexture(0));
    // One each for the test, the local `material` and the viewer's copy of it.
    EXPECT_EQ(3, texture->getReferenceCount());

    // Removing the viewer lets go of both.
    viewer->remove();
    EXPECT_EQ(1, second->getReferenceCount());
    EXPECT_EQ(2, texture->getReferenceCount());
    first->drop();
    second->drop();
    // The local material gives up its reference first, so the drop that follows is the last.
    material.setTexture(0, nullptr);
    texture->drop();
}

TEST_F(GuiMeshViewer, EventsGoToTheParentWithItsAnswer)
{
    // Both answers are tried, since a viewer with a fixed reply would pass with one of them. The
    // log then shows that each event reached the parent once.
    parent->answer = true;
    EXPECT_TRUE(viewer->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 10, 10)));
    parent->answer = false;
    EXPECT_FALSE(viewer->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 10, 10)));
    EXPECT_EQ((test::EventLog{"parent:mouse0", "parent:mouse6"}), log);

    viewer->remove();
    IGUIMeshViewer* alone = hub->addMeshViewer(Rect(0, 0, 10, 10));
    // The extra reference keeps the viewer alive after `remove` has taken it out of the tree. It
    // then has no parent to ask, and the answer must be false.
    alone->grab();
    alone->remove();
    EXPECT_FALSE(alone->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 1, 1)));
    alone->drop();
}

TEST_F(GuiMeshViewer, TheFactoryMakesAHundredPixelViewerAndOnlyElementAttributesAreSaved)
{
    // Creating by type name passes no rectangle, so the 100 by 100 size is the factory's default.
    IGUIElement* made = env->addGUIElement("meshViewer", parent);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(EGUI_ELEMENT_MESH_VIEWER, made->getType());
    EXPECT_EQ(Rect(0, 0, 100, 100), made->getRelativePosition());
    EXPECT_EQ(-1, made->getID());
    EXPECT_STREQ(L"", made->getText());

    test::FakeAnimatedMesh* mesh = new test::FakeAnimatedMesh(1, {0});
    viewer->setMesh(mesh);
    io::CAttributes withMesh(driver);
    io::CAttributes plain(driver);
    viewer->serializeAttributes(&withMesh, nullptr);
    made->serializeAttributes(&plain, nullptr);
    // Only the number of attributes is compared, because values such as the ids 3 and -1 differ.
    // The mesh is set in one viewer and not in the other, so equal counts mean it adds no
    // attribute.
    EXPECT_EQ(plain.getAttributeCount(), withMesh.getAttributeCount());
    viewer->setMesh(nullptr);
    mesh->drop();
}

} // namespace
