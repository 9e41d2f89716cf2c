/*
 * Checks how a shadow node turns flat triangle meshes and point lights into shadow volumes, using
 * a driver that records its calls. Each test hangs a shadow under a fresh parent, puts lights into
 * the driver, has the shadow rebuild its volumes and then renders it to read back the recorded
 * triangles. The order matters: lights count only once the volumes are updated after them, and
 * rendering hands over what the last update built. The driver, the manager and the current parent
 * are shared through the fixture, while each test owns its mesh and drops it at the end.
 */
#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/SceneTestNodes.h"

#include "engine/video/RecordingVideoDriver.h"

#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/SMesh.h"
#include "scene/nodes/CShadowVolumeSceneNode.h"
#include "video/SLight.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::DriverCall;
using test::RecordingSceneManager;
using test::RecordingVideoDriver;

namespace {

const f32 SHADOW_INFINITY = 1000.0f;

// A mesh of count triangles side by side in the plane z = 0, each facing -Z,
// so that a light on +Z shadows with all of them. The caller owns it.
SMesh* trianglesFacingDown(u32 count)
{
    // Each triangle gets three vertices of its own, so index i names vertex i and neighbours share
    // no edge. The indices are 16 bits wide, which limits count to 21845 triangles.
    CMeshBuffer<video::S3DVertex>* buffer = new CMeshBuffer<video::S3DVertex>();
    for (u32 t = 0; t < count; ++t) {
        const f32 x = static_cast<f32>(t);
        // The corner order sets the facing: (0, 1, 0) cross (1, 0, 0) is (0, 0, -1), so swapping
        // two corners would turn the triangle to the light.
        for (const core::vector3df& p : {core::vector3df(x, 0, 0), core::vector3df(x, 1, 0), core::vector3df(x + 1, 0, 0)}) {
            buffer->Indices.push_back(static_cast<u16>(buffer->Vertices.size()));
            buffer->Vertices.push_back(video::S3DVertex(p, core::vector3df(0, 0, -1), video::SColor(0xFFFFFFFF),
                                                        core::vector2df(0, 0)));
        }
    }
    SMesh* mesh = new SMesh();
    mesh->addMeshBuffer(buffer);
    // The mesh holds its own reference by now, so giving up the creator's leaves the mesh as the
    // only owner.
    buffer->drop();
    return mesh;
}

video::SLight shadowLightAt(const core::vector3df& position, f32 radius, bool castShadows = true)
{
    video::SLight light;
    light.Position = position;
    light.Radius = radius;
    light.CastShadows = castShadows;
    return light;
}

// A parent under the root holding a shadow of the given mesh.
class ShadowVolumeSceneNode : public testing::Test
{
protected:
    // The member initialisers below run before this body, so Driver already exists here.
    ShadowVolumeSceneNode() { Driver->setStencilBuffer(true); }
    ~ShadowVolumeSceneNode() override
    {
        // Reverse order of creation: the manager was built on the driver and goes first.
        Manager->drop();
        Driver->drop();
    }

    // Both nodes are dropped right after creation, which leaves the tree as their owner and makes
    // the returned pointer a borrowed one. It is good until the parent is removed. A second call
    // points Parent at the new node and leaves the earlier one in the tree.
    CShadowVolumeSceneNode* addShadow(const IMesh* mesh, bool zfail)
    {
        Parent = new test::ProbeNode(Manager->getRootSceneNode(), Manager);
        Parent->drop();
        CShadowVolumeSceneNode* shadow = new CShadowVolumeSceneNode(mesh, Parent, Manager, 9, zfail, SHADOW_INFINITY);
        shadow->drop();
        return shadow;
    }

    // Clearing the record first makes the result cover this one render. Nothing is rebuilt here,
    // so updateShadowVolumes must have run after the last change to lights or mesh. The calls are
    // returned by value and survive later clearing.
    std::vector<DriverCall> volumesDrawn(CShadowVolumeSceneNode* shadow)
    {
        Driver->Calls.clear();
        shadow->render(nullptr);
        return Driver->callsOf("shadowVolume");
    }

    // Declaration order is initialisation order: Driver has to stay above Manager, whose
    // initialiser uses it.
    RecordingVideoDriver* Driver = new RecordingVideoDriver();
    RecordingSceneManager* Manager = new RecordingSceneManager(Driver);
    test::ProbeNode* Parent = nullptr;
};

} // namespace

TEST_F(ShadowVolumeSceneNode, IsAnUnculledChildWithAFixedBox)
{
    SMesh* mesh = trianglesFacingDown(1);
    CShadowVolumeSceneNode* shadow = addShadow(mesh, false);
    EXPECT_EQ(shadow->getType(), makeSceneNodeTypeCode('s', 'h', 'd', 'w'));
    EXPECT_EQ(shadow->getParent(), Parent);
    EXPECT_EQ(shadow->getID(), 9);
    // The box is fixed and not taken from the mesh, and a volume reaches far beyond it, so culling
    // by it could lose a shadow that is in view.
    EXPECT_EQ(shadow->getAutomaticCulling(), EAC_OFF);
    EXPECT_EQ(shadow->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    // One reference is the test's and one the shadow's. Setting the same mesh again must leave the
    // count at 2, and setting null must give back the shadow's share alone.
    EXPECT_EQ(mesh->getReferenceCount(), 2);
    shadow->setShadowMesh(mesh);
    EXPECT_EQ(mesh->getReferenceCount(), 2) << "the mesh held is held once";
    shadow->setShadowMesh(nullptr);
    EXPECT_EQ(mesh->getReferenceCount(), 1);
    shadow->updateShadowVolumes();
    EXPECT_TRUE(volumesDrawn(shadow).empty()) << "no mesh, no shadow";
    mesh->drop();
}

TEST_F(ShadowVolumeSceneNode, LightsCastWithinTwiceTheirRadius)
{
    SMesh* mesh = trianglesFacingDown(1);
    CShadowVolumeSceneNode* shadow = addShadow(mesh, false);
    // With radius 10 the limit is 20 and belongs to the range: 20 casts, 20.01 does not. The third
    // light is well within range, so its flag alone rules it out.
    const struct
    {
        const char* what;
        video::SLight light;
        u32 volumes;
    } cases[] = {
        {"exactly two radii away", shadowLightAt(core::vector3df(0, 0, 20), 10), 1},
        {"a little farther", shadowLightAt(core::vector3df(0, 0, 20.01f), 10), 0},
        {"near but casting no shadow", shadowLightAt(core::vector3df(0, 0, 5), 10, false), 0},
    };
    for (const auto& c : cases) {
        // Lights pile up in the driver, so the previous case's light has to go first.
        Driver->deleteAllDynamicLights();
        Driver->addDynamicLight(c.light);
        shadow->updateShadowVolumes();
        // The first case leaves one volume behind, so the later zeros also show that an update
        // starts its count afresh.
        EXPECT_EQ(shadow->getVolumeCount(), c.volumes) << c.what;
        EXPECT_EQ(volumesDrawn(shadow).size(), c.volumes) << c.what;
    }
    mesh->drop();
}

TEST_F(ShadowVolumeSceneNode, EachQualifyingLightGetsAVolumeAndUnusedOnesAreNotDrawn)
{
    SMesh* mesh = trianglesFacingDown(2);
    CShadowVolumeSceneNode* shadow = addShadow(mesh, false);
    Driver->addDynamicLight(shadowLightAt(core::vector3df(0, 0, 5), 10));
    Driver->addDynamicLight(shadowLightAt(core::vector3df(1, 0, 5), 10));
    shadow->updateShadowVolumes();
    EXPECT_EQ(volumesDrawn(shadow).size(), 2u);

    // Going from two lights to one and then none leaves volumes over from earlier updates. Only
    // those filled by the latest update may reach the driver, or shadows of vanished lights would
    // linger.
    Driver->deleteAllDynamicLights();
    Driver->addDynamicLight(shadowLightAt(core::vector3df(0, 0, 5), 10));
    shadow->updateShadowVolumes();
    EXPECT_EQ(volumesDrawn(shadow).size(), 1u);
    Driver->deleteAllDynamicLights();
    shadow->updateShadowVolumes();
    EXPECT_TRUE(volumesDrawn(shadow).empty());
    mesh->drop();
}

// 300 indices give room for 1500 vertices: 100 faces of three edges would
// need 1800, so the sweep stops at 250 quads; caps take 600 of the room first.
TEST_F(ShadowVolumeSceneNode, AFullVolumeDropsTheRestAndZFailAddsCaps)
{
    SMesh* mesh = trianglesFacingDown(100);
    // Without caps, 250 quads of six entries fill the 1500. With them, 100 faces take 6 entries
    // each, and the remaining 900 hold 150 quads, the edges of 50 faces. Both totals are equal, so
    // the checks on single entries below are what tells the cases apart.
    const struct
    {
        bool zfail;
        s32 count;
    } cases[] = {{false, 1500}, {true, 1500}};
    for (const auto& c : cases) {
        CShadowVolumeSceneNode* shadow = addShadow(mesh, c.zfail);
        Driver->deleteAllDynamicLights();
        Driver->addDynamicLight(shadowLightAt(core::vector3df(0, 0, 5), 10));
        shadow->updateShadowVolumes();
        const std::vector<DriverCall> drawn = volumesDrawn(shadow);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].count, c.count);
        EXPECT_EQ(drawn[0].zfail, c.zfail);
        // The sweep is the light's position times the infinity factor, here (0, 0, 5000), and is
        // the same for every vertex. The far points are therefore the near ones moved to z =
        // -5000, not spread out from the light.
        const core::vector3df sweep = core::vector3df(0, 0, 5) * SHADOW_INFINITY;
        if (c.zfail) {
            // The first face's caps: the face reversed, then pushed away.
            EXPECT_EQ(drawn[0].triangles[0], core::vector3df(0, 0, 0));
            EXPECT_EQ(drawn[0].triangles[1], core::vector3df(1, 0, 0));
            EXPECT_EQ(drawn[0].triangles[2], core::vector3df(0, 1, 0));
            // The far cap keeps the face's own corner order, so it ends in the pushed (1, 0, 0),
            // while the near cap has it second. The two caps thus face opposite ways and close the
            // volume at both ends.
            EXPECT_EQ(drawn[0].triangles[3], core::vector3df(0, 0, 0) - sweep);
            EXPECT_EQ(drawn[0].triangles[5], core::vector3df(1, 0, 0) - sweep);
            // After all 100 caps, the quad of the first edge.
            EXPECT_EQ(drawn[0].triangles[600], core::vector3df(0, 0, 0));
            EXPECT_EQ(drawn[0].triangles[602], core::vector3df(0, 0, 0) - sweep);
        } else {
            const core::vector3df a(0, 0, 0), b(0, 1, 0);
            // Six entries make the first edge's quad: the triangles a, b, a' and b, b', a', where
            // a' and b' are the swept ends and the diagonal from b to a' is shared.
            const std::vector<core::vector3df> quad(drawn[0].triangles.begin(), drawn[0].triangles.begin() + 6);
            EXPECT_EQ(quad, std::vector<core::vector3df>({a, b, a - sweep, b, b - sweep, a - sweep}));
        }
        // The parent holds the shadow's last reference, so this destroys both and releases the
        // shadow's hold on the mesh before the next case builds a new pair.
        Parent->remove();
    }
    mesh->drop();
}

TEST_F(ShadowVolumeSceneNode, FacesTurnedToTheLightCastNothingButFlatOnesDo)
{
    SMesh* mesh = trianglesFacingDown(1);
    // A second buffer: a face turned to +Z, and one with no area.
    CMeshBuffer<video::S3DVertex>* other = new CMeshBuffer<video::S3DVertex>();
    // The first three corners run the other way round from the helper's, giving a normal of +Z.
    // The fourth is used by the flat face alone, so finding it in the volume identifies that face.
    for (const core::vector3df& p : {core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0),
                                     core::vector3df(2, 2, 2)}) {
        other->Vertices.push_back(video::S3DVertex(p, core::vector3df(0, 0, 1), video::SColor(0), core::vector2df()));
    }
    // Three equal indices give a face with a zero normal, which is turned neither to the light nor
    // away from it.
    for (u16 i : {0, 1, 2, 3, 3, 3})
        other->Indices.push_back(i);
    mesh->addMeshBuffer(other);
    other->drop();

    CShadowVolumeSceneNode* shadow = addShadow(mesh, false);
    Driver->addDynamicLight(shadowLightAt(core::vector3df(0, 0, 5), 10));
    shadow->updateShadowVolumes();
    // Three quads of six entries come from the first triangle, so entry 18 is where the flat
    // face's quads begin.
    const std::vector<DriverCall> drawn = volumesDrawn(shadow);
    ASSERT_EQ(drawn.size(), 1u);
    // The facing-down triangle and the flat one: six edges, six quads.
    EXPECT_EQ(drawn[0].count, 36);
    // The second buffer's indices follow its own vertices, after the first three.
    EXPECT_EQ(drawn[0].triangles[18], core::vector3df(2, 2, 2));
    mesh->drop();
}

TEST_F(ShadowVolumeSceneNode, LightsAreTakenIntoTheParentsSpaceAndVolumesDrawnInIt)
{
    SMesh* mesh = trianglesFacingDown(1);
    CShadowVolumeSceneNode* shadow = addShadow(mesh, false);
    // Turned upside down and moved: a light above the world is below the mesh.
    Parent->setPosition(core::vector3df(10, 0, 0));
    // Half a turn about X flips Z. The light at (10, 0, 5) becomes (0, 0, 5) once the parent's
    // position is taken off and (0, 0, -5) after the turn.
    Parent->setRotation(core::quaternion(core::vector3df(core::PI, 0, 0)));
    // The setters change only the relative placement. The absolute matrix that the shadow works
    // with has to be brought up to date by hand, as no frame is run here.
    Parent->updateAbsolutePosition(false);
    Driver->addDynamicLight(shadowLightAt(core::vector3df(10, 0, 5), 10));
    shadow->updateShadowVolumes();
    // Distance and flag decide whether a light gets a volume, not whether a face casts: this light
    // has one, and it stays empty.
    EXPECT_EQ(shadow->getVolumeCount(), 1u);
    Driver->Calls.clear();
    shadow->render(nullptr);
    // The volume's points are in the parent's space, so a single world transform, the parent's,
    // must be set for them to land in the right place.
    const std::vector<DriverCall> transforms = Driver->callsOf("transform");
    ASSERT_EQ(transforms.size(), 1u);
    EXPECT_EQ(transforms[0].state, video::ETS_WORLD);
    EXPECT_EQ(transforms[0].matrix, Parent->getAbsoluteTransformation());
    // Seen from the mesh the light lies on -Z: its triangle faces it and casts nothing.
    EXPECT_EQ(Driver->callsOf("shadowVolume")[0].count, 0);
    mesh->drop();
}

TEST_F(ShadowVolumeSceneNode, RegistersForTheShadowPassWhenVisible)
{
    SMesh* mesh = trianglesFacingDown(1);
    CShadowVolumeSceneNode* shadow = addShadow(mesh, false);
    Manager->drawFrame();
    std::vector<test::Registration> registered = Manager->registrationsOf(shadow);
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].pass, RENDER_PASS_SHADOW);
    EXPECT_EQ(registered[0].layer, 0x7FFFFFFF);
    EXPECT_EQ(registered[0].material, nullptr);
    // The second frame must also forget the registration made in the first, or the list would not
    // be empty.
    shadow->setVisible(false);
    Manager->drawFrame();
    EXPECT_TRUE(Manager->registrationsOf(shadow).empty());
    mesh->drop();
}

// Indices past their buffer's vertices name no vertex: those faces are left out.
TEST_F(ShadowVolumeSceneNode, FacesWithIndicesPastTheirBufferAreSkipped)
{
    SMesh* mesh = trianglesFacingDown(2);
    // Index 4 belongs to the second triangle, which holds indices 3 to 5 of a buffer with six
    // vertices. One bad corner drops the whole face. The cast fits because the helper builds its
    // buffer with this vertex type.
    static_cast<CMeshBuffer<video::S3DVertex>*>(mesh->getMeshBuffer(0))->Indices[4] = 60000;
    // With caps on, a skipped face that still left its cap behind would show up in the count.
    CShadowVolumeSceneNode* shadow = addShadow(mesh, true);
    Driver->addDynamicLight(shadowLightAt(core::vector3df(0, 0, 5), 10));
    shadow->updateShadowVolumes();
    EXPECT_EQ(volumesDrawn(shadow)[0].count, 6 + 3 * 6) << "one face: its caps and three quads";

    // Taken from its parent, the shadow has nothing to cast from.
    shadow->grab();
    // The parent held the only reference, so without the extra one just taken the shadow would be
    // destroyed here. The drop further down gives it back.
    Parent->removeChild(shadow);
    // The light is still in the driver and in range, so the count falls to zero for want of a
    // parent alone.
    shadow->updateShadowVolumes();
    EXPECT_EQ(shadow->getVolumeCount(), 0u);
    shadow->drop();
    mesh->drop();
}
