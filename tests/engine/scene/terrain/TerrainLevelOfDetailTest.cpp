/*
 * Tests how a terrain chooses a detail level for each patch and turns the levels into indices.
 * Registering the node compares the camera's squared distance to each patch with a table of
 * thresholds, marks patches outside the view box as hidden, and rebuilds the indices. Tests either
 * go through that route with a placed camera or set the levels directly, then run the index pass
 * or extract single patches. Level 0 is the finest and each further level halves the quads along a
 * patch side, down to one. The last tests follow the result into the recorded draw calls and into
 * an extracted mesh buffer.
 */
#include "TerrainFixtures.h"
#include "engine/scene/cameras/FrustumTestCamera.h"

#include "scene/meshes/CDynamicMeshBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace vuz;
using namespace vuz::scene;

namespace {

typedef core::vector3df V;

// The terrain with its stitching rule in reach.
class StitchProbe : public CTerrainSceneNode
{
public:
    using CTerrainSceneNode::CTerrainSceneNode;
    using CTerrainSceneNode::getIndex;
};

// A flat 33 x 33 terrain at height 0: 2 x 2 patches of 17, patch 0 centred
// on (8, 0, 8), scale 1, at most 4 levels; a camera whose view box holds it all.
class TerrainDetail : public testing::Test
{
protected:
    // The camera member is initialised before this body runs, so it can be used here. The root
    // keeps both nodes after the drops. The node is made by hand, not with addTerrain, because it
    // has to be a StitchProbe.
    TerrainDetail()
    {
        Node = new StitchProbe(Scene.Files, -1, 4, ETPS_17, V(0, 0, 0), core::quaternion(), V(1, 1, 1));
        Scene.Manager->getRootSceneNode()->addChild(Node);
        Node->drop();
        EXPECT_TRUE(Scene.loadRaw(Node, terrain::rawHeights8(33, [](s32, s32) { return 0; }), 8));
        Camera->View.boundingBox = core::aabbox3df(-1000, -1000, -1000, 1000, 1000, 1000);
        Scene.Manager->getRootSceneNode()->addChild(Camera);
        Scene.Manager->setActiveCamera(Camera);
        Camera->drop();
    }

    // Tests that register the node directly run no animation pass, so the absolute position is
    // refreshed here. The target moves along with the camera, so a change of position alone
    // doesn't turn the view.
    void placeCamera(const V& position, const V& direction = V(0, 0, 1))
    {
        Camera->setPosition(position);
        Camera->updateAbsolutePosition(false);
        Camera->setTarget(position + direction);
    }

    // Returns one level per patch, row by row; -1 stands for a hidden patch.
    std::vector<s32> levels() const
    {
        core::array<s32> out;
        Node->getCurrentLODOfPatches(out);
        return std::vector<s32>(out.pointer(), out.pointer() + out.size());
    }

    terrain::TerrainScene Scene;
    StitchProbe* Node;
    test::FrustumTestCamera* Camera = new test::FrustumTestCamera();
};

TEST_F(TerrainDetail, ThresholdsGrowWithThePatchArea)
{
    const core::array<f64>& thresholds = Node->getLODDistanceThresholds();
    ASSERT_EQ(thresholds.size(), 4u);
    // 17 * 17 = 289 times 1, 4, 16 and 25, the squares of 1, 2, 4 and 5. The values are squared
    // distances, so no root is needed to compare them.
    const f64 expected[] = {289, 1156, 4624, 7225};
    for (u32 l = 0; l < 4; ++l)
        EXPECT_DOUBLE_EQ(thresholds[l], expected[l]) << l;
    Node->setScale(V(2, 1, 3));
    // Scales of 2 in x and 3 in z make the patch area 6 times as large, and the threshold grows
    // with it to 6936.
    EXPECT_DOUBLE_EQ(Node->getLODDistanceThresholds()[1], 1156.0 * 6.0);
}

TEST_F(TerrainDetail, APatchTakesTheHighestLevelItsDistanceReaches)
{
    struct Case
    {
        V offset; // camera from patch 0's centre
        f32 squared;
        s32 level;
    };
    // 12² + 12² = 288 lies just under the first threshold, and level 0 is also the floor. 34² =
    // 1156 and 68² = 4624 equal theirs, so reaching a threshold is enough to take its level. Past
    // the last one the level stays at 3.
    const Case cases[] = {
        {V(12, 0, 12), 288, 0}, {V(34, 0, 0), 1156, 1}, {V(68, 0, 0), 4624, 2}, {V(300, 0, 100), 100000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.squared);
        // Successive positions are more than 10 units apart in x, so each registration chooses the
        // levels anew.
        placeCamera(V(8, 0, 8) + c.offset);
        Node->OnRegisterSceneNode();
        EXPECT_EQ(levels()[0], c.level);
    }
}

TEST_F(TerrainDetail, PatchesOffTheViewBoxAreHidden)
{
    // Touches patch row 0, column 0 only.
    Camera->View.boundingBox = core::aabbox3df(-1, -1, -1, 5, 5, 5);
    // The squared distance to patch 0's centre is 64 + 2500 + 64 = 2628, between 1156 and 4624,
    // hence level 1 below.
    placeCamera(V(0, 50, 0));
    Node->OnRegisterSceneNode();
    EXPECT_EQ(levels(), (std::vector<s32>{1, -1, -1, -1}));
    core::array<u32> indices;
    // A hidden patch answers -2, which differs from the -1 for bad arguments. The level argument
    // -1 asks for the patch's current level.
    EXPECT_EQ(Node->getIndicesForPatch(indices, 0, 1, -1), -2);
    // Level 1 leaves 8 x 8 quads of 6 indices each.
    EXPECT_EQ(Node->getIndicesForPatch(indices, 0, 0, -1), 8 * 8 * 6);
    // Only the visible patch is drawn.
    EXPECT_EQ(Node->getIndexCount(), 8u * 8u * 6u);
}

TEST_F(TerrainDetail, SmallCameraChangesKeepTheLevels)
{
    struct Case
    {
        const char* what;
        V from, to;
        V fromDirection, toDirection;
        bool recomputed;
    };
    const f32 a = 359.5f * 3.14159265f / 180.0f;
    const f32 b = 0.3f * 3.14159265f / 180.0f;
    const V yaw3595(std::sin(a), 0, std::cos(a));
    const V yaw03(std::sin(b), 0, std::cos(b));
    const V ahead(0, 0, 1);
    const Case cases[] = {
        {"9.9 along x", V(8, 0, 8), V(17.9f, 0, 8), ahead, ahead, false},
        {"10 along x", V(8, 0, 8), V(18, 0, 8), ahead, ahead, true},
        {"9.9 along y", V(8, 0, 8), V(8, 9.9f, 8), ahead, ahead, false},
        {"10 along z", V(8, 0, 8), V(8, 0, 18), ahead, ahead, true},
        {"yaw 359.5 to 0.3", V(8, 0, 8), V(8, 0, 8), yaw3595, yaw03, true},
        {"yaw 0 to 0.9", V(8, 0, 8), V(8, 0, 8), ahead, V(std::sin(0.9f * 3.14159265f / 180.0f), 0,
                                                          std::cos(0.9f * 3.14159265f / 180.0f)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placeCamera(c.from, c.fromDirection);
        Node->setPosition(V(0, 0, 0)); // forces the next choice
        Node->OnRegisterSceneNode();
        // Level 3 serves as a marker. Both camera positions are within 10 units of patch 0's
        // centre, where a fresh choice gives level 0, so a 3 that survives means nothing was
        // recomputed.
        Node->setCurrentLODOfPatches(3);
        placeCamera(c.to, c.toDirection);
        Node->OnRegisterSceneNode();
        EXPECT_EQ(levels()[0] != 3, c.recomputed);
    }
}

TEST_F(TerrainDetail, EveryFrameRegistersOnceWhateverTheGate)
{
    placeCamera(V(8, 0, 8));
    for (s32 frame = 0; frame < 3; ++frame)
        Scene.Manager->drawFrame();
    // Registrations start afresh with each frame, while the driver's calls add up. A still camera
    // must not keep the terrain out of later frames, so three frames make three draws.
    ASSERT_EQ(Scene.Manager->Registrations.size(), 1u); // the last frame's
    const test::Registration& entry = Scene.Manager->Registrations[0];
    EXPECT_EQ(entry.node, Node);
    // This value comes back to render(), which draws the buffer for it and not for null.
    EXPECT_EQ(entry.userData, reinterpret_cast<void*>(1));
    EXPECT_EQ(entry.pass, RENDER_PASS_AUTOMATIC);
    EXPECT_EQ(entry.layer, 0x7fffffff);
    EXPECT_EQ(entry.material, &Node->getMaterial(0));
    EXPECT_EQ(Scene.Driver->callsOf("buffer").size(), 3u);
}

TEST_F(TerrainDetail, AFinerPatchFoldsItsEdgeOntoACoarserNeighbour)
{
    // Patch (0, 1) at level 0, its left neighbour (0, 0) at level 2.
    Node->setCurrentLODOfPatches(0);
    Node->setLODOfPatch(0, 0, 2);
    const u32 size = 33;
    const u32 column = 16; // the shared edge
    struct Case
    {
        u32 vz, row;
    };
    // At level 2 the neighbour uses every 4th vertex, so edge rows round down to a multiple of 4:
    // 3 goes to 0, 5 to 4, 15 to 12. Without this the finer edge would have vertices its neighbour
    // lacks, and cracks could open.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 4}, {5, 4}, {15, 12}, {16, 16}};
    // getIndex takes the patch's column first, then its row and number, and the vertex's column
    // before its row. Row 5 thus gives 4 * 33 + 16 = 148.
    for (const Case& c : cases)
        EXPECT_EQ(Node->getIndex(1, 0, 1, 0, c.vz), c.row * size + column) << c.vz;
    // Inside the patch nothing moves; the coarser patch itself is not folded.
    EXPECT_EQ(Node->getIndex(1, 0, 1, 1, 3), 3 * size + column + 1);
    EXPECT_EQ(Node->getIndex(0, 0, 0, 16, 3), 3 * size + 16);
    // Steps past the patch stop at its far edge.
    EXPECT_EQ(Node->getIndex(1, 0, 1, 32, 40), 16 * size + 32);
}

TEST_F(TerrainDetail, IndexCountsFollowTheLevels)
{
    struct Case
    {
        s32 level;
        u32 indices;
    };
    // 2 x 2 patches of 16 x 16 quads; from level 4 on one quad a patch,
    // levels past the index width included.
    const Case cases[] = {{0, 4 * 16 * 16 * 6}, {1, 4 * 8 * 8 * 6}, {4, 4 * 6}, {7, 4 * 6}, {40, 4 * 6}, {-1, 0}};
    for (const Case& c : cases) {
        Node->setCurrentLODOfPatches(c.level);
        // Setting levels by hand doesn't go through registration, so the index pass is run before
        // the count is read.
        Node->preRenderIndicesCalculations();
        EXPECT_EQ(Node->getIndexCount(), c.indices) << c.level;
    }
    // The one quad of a patch at level 4 spans the patch's corners: patch
    // (x, z) covers grid rows 16x ... 16x + 16 and columns 16z ... 16z + 16.
    Node->setCurrentLODOfPatches(4);
    struct Patch
    {
        s32 x, z;
    };
    for (const Patch& p : {Patch{0, 0}, Patch{0, 1}, Patch{1, 0}, Patch{1, 1}}) {
        core::array<u32> quad;
        ASSERT_EQ(Node->getIndicesForPatch(quad, p.x, p.z, -1), 6);
        // Two triangles share a diagonal, so the 6 indices name 4 different vertices.
        const std::set<u32> corners(quad.pointer(), quad.pointer() + 6);
        const u32 row = 16 * p.x * 33;
        const u32 column = 16 * p.z;
        // Patch (1, 0) for example starts at row 16, so its corners are 528, 544, 1056 and 1072.
        EXPECT_EQ(corners, (std::set<u32>{row + column, row + column + 16, row + 16 * 33 + column,
                                          row + 16 * 33 + column + 16}))
            << p.x << "," << p.z;
    }
    // The index pass lays the same patch out in the same place.
    Node->setCurrentLODOfPatches(-1);
    // With every other patch hidden, this patch's indices are the only ones in the buffer and
    // start at 0.
    Node->setLODOfPatch(0, 1, 4);
    Node->preRenderIndicesCalculations();
    ASSERT_EQ(Node->getIndexCount(), 6u);
    std::set<u32> drawn;
    for (u32 i = 0; i < 6; ++i)
        drawn.insert(Node->getRenderBuffer()->getIndexBuffer()[i]);
    EXPECT_EQ(drawn, (std::set<u32>{16, 32, 16 * 33 + 16, 16 * 33 + 32}));
}

TEST_F(TerrainDetail, OverriddenDistancesSurviveRescaling)
{
    EXPECT_TRUE(Node->overrideLODDistance(1, 50.0));
    // The distance is given plain and stored squared: 50 * 50 = 2500.
    EXPECT_DOUBLE_EQ(Node->getLODDistanceThresholds()[1], 2500.0);
    Node->setScale(V(2, 1, 2));
    EXPECT_DOUBLE_EQ(Node->getLODDistanceThresholds()[1], 2500.0);
    // One override stops automatic updates for the whole table. The new scale would otherwise
    // raise this entry to 289 * 4 = 1156.
    EXPECT_DOUBLE_EQ(Node->getLODDistanceThresholds()[0], 289.0);

    // A bad level is refused, yet the automatic thresholds stop all the same.
    StitchProbe* other = new StitchProbe(Scene.Files, -1, 4, ETPS_17, V(0, 0, 0), core::quaternion(), V(1, 1, 1));
    Scene.Manager->getRootSceneNode()->addChild(other);
    other->drop();
    EXPECT_FALSE(other->overrideLODDistance(0, 50.0)); // nothing loaded yet
    ASSERT_TRUE(Scene.loadRaw(other, terrain::rawHeights8(33, [](s32, s32) { return 0; }), 8));
    // With 4 levels the valid ones are 0 to 3.
    for (s32 bad : {4, -1})
        EXPECT_FALSE(other->overrideLODDistance(bad, 50.0)) << bad;
    other->setScale(V(3, 1, 3));
    // Automatic thresholds would have become 289 * 9 = 2601.
    EXPECT_DOUBLE_EQ(other->getLODDistanceThresholds()[0], 289.0);
}

TEST_F(TerrainDetail, ExtractingAtAForcedLevelRestoresTheLevels)
{
    const core::array<s32> before = [] {
        core::array<s32> l;
        for (s32 v : {0, 1, 2, 3})
            l.push_back(v);
        return l;
    }();
    Node->setCurrentLODOfPatches(before);
    core::array<u32> indices;
    // Patch (1, 1) is at level 3 but is extracted at level 2, which has 4 x 4 quads.
    EXPECT_EQ(Node->getIndicesForPatch(indices, 1, 1, 2), 4 * 4 * 6);
    // The array is sized for the largest possible patch whatever the level, so only as many
    // entries as the return value says hold the patch's indices.
    EXPECT_EQ(indices.size(), 17u * 17u * 6u);
    EXPECT_EQ(levels(), (std::vector<s32>{0, 1, 2, 3}));

    struct Bad
    {
        s32 x, z, level;
    };
    // Each case breaks one bound: row or column outside 0 and 1, or a level outside -1 to 3.
    const Bad bad[] = {{-1, 0, 0}, {0, 2, 0}, {2, 0, 0}, {0, 0, -2}, {0, 0, 4}};
    for (const Bad& b : bad)
        EXPECT_EQ(Node->getIndicesForPatch(indices, b.x, b.z, b.level), -1) << b.x << "," << b.z << "," << b.level;
}

TEST_F(TerrainDetail, PatchQueriesOffTheGridAreHarmless)
{
    Node->setCurrentLODOfPatches(1);
    for (s32 bad : {-1, 2, 1000})
        Node->setLODOfPatch(bad, 0, 3);
    EXPECT_EQ(levels(), (std::vector<s32>{1, 1, 1, 1}));
    // A patch off the grid gives the box of the whole terrain instead of reading past the patches.
    EXPECT_EQ(Node->getBoundingBox(5, 0).MinEdge, Node->getBoundingBox().MinEdge);
    EXPECT_EQ(Node->getBoundingBox(0, -1).MaxEdge, Node->getBoundingBox().MaxEdge);
    // Neighbouring patches share their edge vertices, so the second patch begins at 16, where the
    // first ends.
    EXPECT_EQ(Node->getBoundingBox(1, 1).MinEdge, V(16, 0, 16));
    EXPECT_EQ(Node->getBoundingBox(1, 1).MaxEdge, V(32, 0, 32));

    // A short array sets only the patches it names.
    core::array<s32> two;
    two.push_back(3);
    two.push_back(2);
    Node->setCurrentLODOfPatches(two);
    EXPECT_EQ(levels(), (std::vector<s32>{3, 2, 1, 1}));
}

TEST_F(TerrainDetail, NeighboursAtNegativeLevelsLeaveAnEdgeAsItIs)
{
    // Below -1 only setLODOfPatch puts a patch; its hidden neighbours count as coarser.
    Node->setLODOfPatch(0, 0, -5);
    Node->setLODOfPatch(0, 1, -1);
    Node->setLODOfPatch(1, 0, -1);
    // Odd offsets would move under any fold with a step of 2 or more. Offset 3 has to stay at 3 *
    // 33 + 16 = 115 on the shared column and at 16 * 33 + 3 = 531 on the shared row.
    for (u32 v : {1u, 3u, 7u}) {
        EXPECT_EQ(Node->getIndex(0, 0, 0, 16, v), v * 33 + 16);
        EXPECT_EQ(Node->getIndex(0, 0, 0, v, 16), 16 * 33 + v);
    }
}

TEST_F(TerrainDetail, RenderDrawsTheRenderBufferInWorldSpace)
{
    placeCamera(V(8, 0, 8));
    Node->OnRegisterSceneNode();
    const u32 drawn = Node->getIndexCount();
    ASSERT_GT(drawn, 0u);

    // The registration comes first because it fills the indices; clearing leaves only what
    // render() itself does.
    Scene.Driver->Calls.clear();
    Node->render(nullptr);
    EXPECT_EQ(Scene.Driver->sequence(), "transform");
    EXPECT_EQ(Scene.Driver->Calls[0].state, video::ETS_WORLD);
    // The render buffer's vertices are already placed in the world, so any other matrix would
    // apply the placement twice.
    EXPECT_TRUE(Scene.Driver->Calls[0].matrix.isIdentity());

    Scene.Driver->Calls.clear();
    Node->render(reinterpret_cast<void*>(1));
    EXPECT_EQ(Scene.Driver->sequence(), "transform material buffer");
    const test::DriverCall draw = Scene.Driver->callsOf("buffer").at(0);
    EXPECT_EQ(draw.buffer, Node->getRenderBuffer());
    EXPECT_EQ(draw.vertexType, video::EVT_2TCOORDS);
    EXPECT_EQ(draw.indexType, video::EIT_16BIT);
    EXPECT_EQ(draw.indices.size(), drawn);
    // The storage is whole again after the draw.
    EXPECT_EQ(Node->getRenderBuffer()->getIndexCount(), 4u * 16u * 16u * 6u);
}

TEST_F(TerrainDetail, AWideMapDrawsThirtyTwoBitIndices)
{
    Node->setVisible(false); // only the wide one draws
    StitchProbe* wide = new StitchProbe(Scene.Files, -1, 4, ETPS_17, V(0, 0, 0), core::quaternion(), V(1, 1, 1));
    Scene.Manager->getRootSceneNode()->addChild(wide);
    wide->drop();
    // 257 x 257 is 66049 vertices, and the last index, 66048, doesn't fit 16 bits.
    ASSERT_TRUE(Scene.loadRaw(wide, terrain::rawHeights8(257, [](s32, s32) { return 0; }), 8));
    placeCamera(V(128, 0, 128));
    Scene.Manager->drawFrame();
    const std::vector<test::DriverCall> draws = Scene.Driver->callsOf("buffer");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].indexType, video::EIT_32BIT);
    ASSERT_EQ(draws[0].indices32.size(), wide->getIndexCount());
    EXPECT_TRUE(draws[0].indices.empty());
    // Every patch lies in the view box, so the far corner is drawn and the indices must pass 65535
    // without being cut.
    EXPECT_GT(*std::max_element(draws[0].indices32.begin(), draws[0].indices32.end()), 65535u);
}

TEST_F(TerrainDetail, AMeshBufferForALevelHoldsTheGridAndItsIndices)
{
    struct Case
    {
        s32 maxLOD;
        s32 level;
        u32 indices;
    };
    // A terrain of no levels extracts as one of a single level.
    const Case cases[] = {{4, 2, 4 * 4 * 4 * 6}, {4, 99, 4 * 2 * 2 * 6}, {4, -5, 4 * 16 * 16 * 6},
                          {0, 3, 4 * 16 * 16 * 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StitchProbe* node = new StitchProbe(Scene.Files, -1, c.maxLOD, ETPS_17, V(5, 5, 5), core::quaternion(),
                                            V(2, 2, 2));
        Scene.Manager->getRootSceneNode()->addChild(node);
        node->drop();
        ASSERT_TRUE(Scene.loadRaw(node, terrain::rawHeights8(33, [](s32 x, s32) { return x; }), 8));
        node->setCurrentLODOfPatches(0);
        // Starts out with 32-bit indices so that the switch to 16 is visible; 33 x 33 = 1089
        // vertices need no more.
        CDynamicMeshBuffer* out = new CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_32BIT);
        node->getMeshBufferForLOD(*out, c.level);
        EXPECT_EQ(out->getVertexCount(), 33u * 33u);
        EXPECT_EQ(out->getIndexType(), video::EIT_16BIT);
        EXPECT_EQ(out->getIndexCount(), c.indices);
        // Grid coordinates, not placed ones.
        EXPECT_EQ(out->getVertexBuffer()[33 * 2 + 3].Pos, V(2, 2, 3));
        out->drop();
    }
}

} // namespace
