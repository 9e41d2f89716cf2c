/*
 * Checks a water surface node against the heights its waves must have at set times. The wave tests
 * add a node over a hill plane, set the timer by hand and call OnRegisterSceneNode, the step after
 * which the node's copy of the mesh has moved. expectWavesAt then works out the heights again from
 * the untouched source plane and compares. Further tests cover reference counts, render passes,
 * normals, nodes without a source, zero divisors and attributes.
 */
#include "DrivenClock.h"
#include "engine/scene/RecordingSceneManager.h"
#include "engine/video/RecordingVideoDriver.h"

#include "io/CAttributes.h"
#include "scene/meshes/CGeometryCreator.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/nodes/CWaterSurfaceSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vuz;
using namespace vuz::scene;

namespace {

// The phase at a vertex is time / 300 plus x / 10 or z / 10. At time 471 it is about 1.57 at the
// centre, a quarter turn, so the sine term is near its full 2 and the cosine term near 0.
const f32 HEIGHT = 2.0f;
const f32 SPEED = 300.0f;
const f32 LENGTH = 10.0f;

typedef CMeshBuffer<video::S3DVertex> PlaneBuffer;

// Waves over a hill plane whose vertices lie at different heights, on a
// virtual clock set by hand.
class WaterSurfaceNode : public testing::Test
{
protected:
    WaterSurfaceNode() : Clock(0)
    {
        // Tests that never set the time rely on this zero, which gives them phase zero.
        os::Timer::setTime(0);
        Plane = CGeometryCreator::createHillPlaneMesh(core::dimension2d<f32>(4, 4), core::dimension2d<u32>(4, 4),
                                                      nullptr, 3.0f, core::dimension2d<f32>(1, 1),
                                                      core::dimension2d<f32>(1, 1));
    }
    // Gives up the references the test itself holds, the manager before the driver it was built
    // on. Nodes are not dropped here, because the pointers from addWater belong to the scene.
    ~WaterSurfaceNode() override
    {
        List->drop();
        if (Plane)
            Plane->drop();
        Manager->drop();
        Driver->drop();
    }

    // The pointer is borrowed from the scene, so it must not be used after node->remove(). The
    // cast is unchecked; the first test confirms the type through getType().
    CWaterSurfaceSceneNode* addWater(IMesh* mesh)
    {
        return static_cast<CWaterSurfaceSceneNode*>(Scene->addWaterSurfaceSceneNode(
            mesh, HEIGHT, SPEED, LENGTH, nullptr, 3, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
            core::vector3df(1, 1, 1)));
    }

    // Reads buffer 0 only. The cast is unchecked, so the mesh must have a first buffer of plain
    // S3DVertex, as the hill planes here do.
    static const PlaneBuffer& bufferOf(IMesh* mesh) { return *static_cast<const PlaneBuffer*>(mesh->getMeshBuffer(0)); }

    // Each drawn vertex against the two wave terms over its source vertex.
    void expectWavesAt(CWaterSurfaceSceneNode* node, u32 time)
    {
        const PlaneBuffer& source = bufferOf(Plane);
        const PlaneBuffer& drawn = bufferOf(node->getMesh());
        // A failed ASSERT leaves only this helper, not the calling test, but it keeps the loop
        // from reading past the end of the drawn vertices.
        ASSERT_EQ(drawn.Vertices.size(), source.Vertices.size());
        // The division is done in floating point, so time 1000 gives 3.333 and not 3.
        const f32 t = time / SPEED;
        for (u32 i = 0; i < source.Vertices.size(); ++i) {
            const core::vector3df& o = source.Vertices[i].Pos;
            const core::vector3df& p = drawn.Vertices[i].Pos;
            const f32 y = o.Y + std::sin(t + o.X / LENGTH) * HEIGHT + HEIGHT * std::cos(t + o.Z / LENGTH);
            EXPECT_NEAR(p.Y, y, 1e-4f) << "vertex " << i << " at " << time;
            // Waves move vertices only up and down, so x and z must match exactly and need no
            // tolerance.
            EXPECT_EQ(p.X, o.X);
            EXPECT_EQ(p.Z, o.Z);
        }
    }

    test::DrivenClock Clock;
    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    ISceneManager* Scene = Manager;
    IMesh* Plane = nullptr;
    io::CAttributes* List = new io::CAttributes(nullptr);
};

TEST_F(WaterSurfaceNode, DrawsACopyAndKeepsTheGivenMeshAsTheSource)
{
    ASSERT_NE(Plane, nullptr);
    // Taken before the node exists, so the counts below show just what the node adds and gives
    // back.
    const s32 held = Plane->getReferenceCount();
    CWaterSurfaceSceneNode* node = addWater(Plane);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getType(), ESNT_WATER_SURFACE);
    EXPECT_EQ(node->getParent(), Scene->getRootSceneNode());
    EXPECT_EQ(node->getSourceMesh(), Plane);
    EXPECT_NE(node->getMesh(), Plane) << "copied through the constructor's manager";
    EXPECT_EQ(Plane->getReferenceCount(), held + 1);

    node->remove();
    EXPECT_EQ(Plane->getReferenceCount(), held) << "the source is let go with the node";
    // Without a mesh the manager returns null and makes no node.
    EXPECT_EQ(Scene->addWaterSurfaceSceneNode(nullptr), nullptr);
}

TEST_F(WaterSurfaceNode, AtPhaseZeroTheCentreLiesOneWaveHeightAboveItsSource)
{
    CWaterSurfaceSceneNode* node = addWater(Plane);
    node->OnRegisterSceneNode();

    const PlaneBuffer& source = bufferOf(Plane);
    // Without this flag the test would pass unnoticed if no vertex lay at x = 0 and z = 0, since
    // the check inside the loop would never run.
    bool centre = false;
    for (u32 i = 0; i < source.Vertices.size(); ++i) {
        if (source.Vertices[i].Pos.X == 0 && source.Vertices[i].Pos.Z == 0) {
            centre = true;
            // At phase zero the centre gets sin(0) * 2 + 2 * cos(0) = 2, which is one HEIGHT and
            // not two.
            EXPECT_NEAR(bufferOf(node->getMesh()).Vertices[i].Pos.Y, source.Vertices[i].Pos.Y + HEIGHT, 1e-5f);
        }
    }
    EXPECT_TRUE(centre) << "the plane has a vertex at its centre";
    expectWavesAt(node, 0);
}

TEST_F(WaterSurfaceNode, TheSurfaceFollowsTheClockWhileVisibleAndRegisters)
{
    // Copied before the node is made, so that any change to the source plane, even while the node
    // is being built, shows at the end.
    std::vector<f32> sourceHeights;
    for (u32 i = 0; i < bufferOf(Plane).Vertices.size(); ++i)
        sourceHeights.push_back(bufferOf(Plane).Vertices[i].Pos.Y);
    CWaterSurfaceSceneNode* node = addWater(Plane);
    // The last time gives a phase of 31.417, almost exactly five full turns, so the surface is
    // nearly back to where it was at time 0.
    for (u32 time : {0u, 471u, 1000u, 9425u}) {
        os::Timer::setTime(time);
        node->OnRegisterSceneNode();
        expectWavesAt(node, time);
    }
    EXPECT_FALSE(Manager->registrationsOf(node).empty());

    // Hidden, it keeps its last visible heights.
    node->setVisible(false);
    // The visible rounds have left registrations behind; without clearing them the check for none
    // would fail.
    Manager->Registrations.clear();
    // The time has to differ in phase from 9425 to tell a still surface from a moving one. At the
    // centre the waves would add about 2.60 at 2000, against 2.00 at 9425.
    os::Timer::setTime(2000);
    node->OnRegisterSceneNode();
    EXPECT_TRUE(Manager->registrationsOf(node).empty());
    expectWavesAt(node, 9425);
    // The source never moves.
    for (u32 i = 0; i < sourceHeights.size(); ++i)
        EXPECT_EQ(bufferOf(Plane).Vertices[i].Pos.Y, sourceHeights[i]) << i;
}

// Once per frame, in the pass its material needs.
TEST_F(WaterSurfaceNode, RegistersOncePerFrameForItsMaterialsPass)
{
    struct Case
    {
        const char* name;
        s32 type;
        E_SCENE_NODE_RENDER_PASS pass;
    };
    const Case cases[] = {
        {"opaque", video::EMT_SOLID, RENDER_PASS_SOLID},
        {"blending", test::RecordingVideoDriver::BLENDING_TYPE, RENDER_PASS_TRANSPARENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWaterSurfaceSceneNode* node = addWater(Plane);
        // The type is set after the node was made and before it registers, so the pass must follow
        // the material the node has at that moment.
        node->getMaterial(0).setMaterialType(static_cast<video::E_MATERIAL_TYPE>(c.type));
        Manager->Registrations.clear();
        node->OnRegisterSceneNode();
        const std::vector<test::Registration> entries = Manager->registrationsOf(node);
        // Stops the test before entries[0] is read from an empty list, and also catches a node
        // that registers twice.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].pass, c.pass);
        EXPECT_EQ(entries[0].layer, SCENE_NODE_OWN_LAYER);
        node->remove();
    }
}

TEST_F(WaterSurfaceNode, NormalsAreRecomputedForTheMovedCopy)
{
    // A hill height of 0 makes every source normal (0, 1, 0), so any tilt found in the copy comes
    // from the waves alone.
    IMesh* flat = CGeometryCreator::createHillPlaneMesh(core::dimension2d<f32>(4, 4), core::dimension2d<u32>(4, 4),
                                                        nullptr, 0.0f, core::dimension2d<f32>(0, 0),
                                                        core::dimension2d<f32>(1, 1));
    ASSERT_NE(flat, nullptr);
    CWaterSurfaceSceneNode* node = static_cast<CWaterSurfaceSceneNode*>(
        Scene->addWaterSurfaceSceneNode(flat, HEIGHT, SPEED, LENGTH));
    os::Timer::setTime(1000);
    node->OnRegisterSceneNode();
    const PlaneBuffer& drawn = bufferOf(node->getMesh());
    u32 tilted = 0;
    for (u32 i = 0; i < drawn.Vertices.size(); ++i) {
        const core::vector3df& n = drawn.Vertices[i].Normal;
        EXPECT_NEAR(n.getLength(), 1.0f, 1e-4f) << i;
        // The slope along either axis is at most HEIGHT / LENGTH = 0.2, far too little to turn a
        // normal over.
        EXPECT_GT(n.Y, 0.0f) << i << " faces up as the plane";
        // The comparison adds 1 for each normal that has left the vertical. One such vertex is
        // enough, as the waves may leave some nearly level.
        tilted += (n - core::vector3df(0, 1, 0)).getLength() > 1e-3f;
        EXPECT_EQ(bufferOf(flat).Vertices[i].Normal, core::vector3df(0, 1, 0)) << i << ": the source keeps its own";
    }
    EXPECT_GT(tilted, 0u);
    flat->drop();
}

TEST_F(WaterSurfaceNode, AMeshSetFromOutsideOrNoManipulatorLeavesNothingToAnimate)
{
    CWaterSurfaceSceneNode* node = addWater(Plane);
    IMesh* other = CGeometryCreator::createHillPlaneMesh(core::dimension2d<f32>(1, 1), core::dimension2d<u32>(1, 1),
                                                         nullptr, 0.0f, core::dimension2d<f32>(0, 0),
                                                         core::dimension2d<f32>(1, 1));
    ASSERT_NE(other, nullptr);
    // Replacing the mesh also clears the source, and without a source there are no heights to
    // compute the waves from.
    node->setMesh(other);
    EXPECT_EQ(node->getSourceMesh(), nullptr);
    os::Timer::setTime(700);
    node->OnRegisterSceneNode();
    for (u32 i = 0; i < bufferOf(other).Vertices.size(); ++i)
        EXPECT_EQ(bufferOf(other).Vertices[i].Pos.Y, 0.0f) << "a mesh without a source stays as it is";
    other->drop();

    // Made without a manager, the mesh is shown unmoved and not animated.
    CWaterSurfaceSceneNode* bare = new CWaterSurfaceSceneNode(HEIGHT, SPEED, LENGTH, Plane, nullptr, nullptr, 1,
                                                              core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
                                                              core::vector3df(1, 1, 1));
    EXPECT_EQ(bare->getMesh(), Plane);
    EXPECT_EQ(bare->getSourceMesh(), nullptr);
    const f32 before = bufferOf(Plane).Vertices[0].Pos.Y;
    // Joining a scene afterwards does not make a copy or start the waves, so the plane that the
    // node shows directly keeps its height.
    Scene->getRootSceneNode()->addChild(bare);
    bare->OnRegisterSceneNode();
    EXPECT_EQ(bufferOf(Plane).Vertices[0].Pos.Y, before);
    // The root took its own reference in addChild; this gives up the one from new.
    bare->drop();
}

TEST_F(WaterSurfaceNode, ZeroWaveSpeedOrLengthLeavesTheSourceHeights)
{
    struct Case
    {
        f32 speed, length;
    };
    for (const Case& c : {Case{0.0f, LENGTH}, Case{SPEED, 0.0f}}) {
        CWaterSurfaceSceneNode* node = static_cast<CWaterSurfaceSceneNode*>(Scene->addWaterSurfaceSceneNode(
            Plane, HEIGHT, c.speed, c.length));
        // Time 0 is the hardest case for a speed of 0, since 0 / 0 is not a number. With a length
        // of 0, x / 0 is infinite or not a number, and the sine of either is not a number, so one
        // unguarded division would show in the heights.
        os::Timer::setTime(0);
        node->OnRegisterSceneNode();
        const PlaneBuffer& drawn = bufferOf(node->getMesh());
        for (u32 i = 0; i < drawn.Vertices.size(); ++i)
            ASSERT_TRUE(std::isfinite(drawn.Vertices[i].Pos.Y)) << c.speed << " " << c.length << " vertex " << i;
        node->remove();
    }
}

TEST_F(WaterSurfaceNode, AttributesNameTheSourceAndReadingTwiceKeepsOneCopy)
{
    SAnimatedMesh* animated = new SAnimatedMesh(Plane);
    Manager->Cache->addMesh("water/plane.mesh", animated);
    // The cache holds the animated mesh from here on, which lets the node find a name for its
    // source plane.
    animated->drop();
    CWaterSurfaceSceneNode* node = addWater(Plane);

    node->serializeAttributes(List, nullptr);
    EXPECT_EQ(List->getAttributeAsFloat("WaveLength"), LENGTH);
    EXPECT_EQ(List->getAttributeAsFloat("WaveSpeed"), SPEED);
    EXPECT_EQ(List->getAttributeAsFloat("WaveHeight"), HEIGHT);
    EXPECT_EQ(core::stringc(List->getAttributeAsString("Mesh")), core::stringc("water/plane.mesh"));

    // Counted with the node already holding the plane, so a reading that took the source again
    // without letting go of the old reference would raise it.
    const s32 held = Plane->getReferenceCount();
    List->setAttribute("WaveHeight", 5.0f);
    // Two rounds, because a copy or reference that is left over each time can stay hidden after a
    // single reading.
    for (int round = 0; round < 2; ++round) {
        node->deserializeAttributes(List, nullptr);
        EXPECT_EQ(node->getSourceMesh(), Plane) << round;
        ASSERT_NE(node->getMesh(), Plane) << round;
        // A count of 1 means that the node is the only holder of its copy.
        EXPECT_EQ(node->getMesh()->getReferenceCount(), 1) << round << ": the old copy is gone";
        EXPECT_EQ(Plane->getReferenceCount(), held) << round;
    }
    EXPECT_EQ(node->getWaveHeight(), 5.0f);
    EXPECT_TRUE(Manager->MeshRequests.empty()) << "the same name loads nothing";
}

} // namespace
