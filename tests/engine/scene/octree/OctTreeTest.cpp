/*
 * Checks how an octree over mesh chunks splits, collects indices against a frustum and lists its
 * node boxes. Small helpers build chunks of flat triangles whose positions decide which octant
 * each one lands in, and a tree is then constructed from an array of such chunks. calculatePolys
 * fills one index buffer per chunk, so it has to run before getIndexData is read. The expected
 * lists rely on pre-order: a node's own triangles come before those of its children. Tests that
 * are not about culling pass an open frustum, which collects the whole tree.
 */
#include "scene/octree/OctTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vuz;

namespace {

typedef OctTree<video::S3DVertex> StandardOctTree;
typedef StandardOctTree::SMeshChunk OctChunk;

// A right triangle with its right angle at p, its legs along +X and +Y.
void addOctTriangle(OctChunk& chunk, const core::vector3df& p, f32 leg = 1.0f)
{
    // Starts after the vertices already in the chunk, so a second triangle gets indices 3, 4, 5
    // and a third 6, 7, 8.
    const u16 base = static_cast<u16>(chunk.Vertices.size());
    for (const core::vector3df& corner : {p, p + core::vector3df(leg, 0, 0), p + core::vector3df(0, leg, 0)}) {
        video::S3DVertex vertex;
        vertex.Pos = corner;
        chunk.Vertices.push_back(vertex);
    }
    for (u16 i = 0; i < 3; ++i)
        chunk.Indices.push_back(static_cast<u16>(base + i));
}

// count small triangles three units apart, four to a row, sixteen to a layer.
OctChunk octGrid(u32 count)
{
    OctChunk chunk;
    // Column, row and layer come from i in base 4: i = 41 gives column 1, row 2, layer 2, hence
    // the position (3, 6, 6).
    for (u32 i = 0; i < count; ++i)
        addOctTriangle(chunk, core::vector3df(3.0f * (i % 4), 3.0f * (i / 4 % 4), 3.0f * (i / 16)), 0.1f);
    return chunk;
}

// One triangle at the origin and one at (10, 10, 10), each of legs 1.
OctChunk octNearAndFar()
{
    OctChunk chunk;
    addOctTriangle(chunk, core::vector3df(0, 0, 0));
    addOctTriangle(chunk, core::vector3df(10, 10, 10));
    return chunk;
}

core::array<OctChunk> octChunks(std::initializer_list<OctChunk> list)
{
    core::array<OctChunk> chunks;
    for (const OctChunk& chunk : list)
        chunks.push_back(chunk);
    return chunks;
}

// Planes no point lies outside of.
scene::SViewFrustum openFrustum()
{
    scene::SViewFrustum frustum;
    // With a zero normal, normal . p + d is -1 for every finite point, and a point is outside when
    // that value is positive.
    for (core::plane3df& plane : frustum.planes)
        plane = core::plane3df(core::vector3df(0, 0, 0), -1.0f);
    return frustum;
}

std::vector<u16> collected(const StandardOctTree::SIndexData& data)
{
    // CurrentSize bounds the copy, because after culling it can be smaller than MaxSize.
    return std::vector<u16>(data.Indices, data.Indices + data.CurrentSize);
}

// The two node counts are an inclusive range: equal ends pin the count, while 2 to 200 merely
// demands that a split took place.
struct NodeCountCase
{
    const char* name;
    OctChunk chunk;
    s32 minimalPolysPerNode;
    u32 fewestNodes;
    u32 mostNodes;
};

TEST(OctTree, SplitsANodeOnlyWhenItHoldsMoreIndicesThanTheMinimalCount)
{
    // With legs of 0 all 60 vertices coincide. The box then has no extent to halve, so the tree
    // must stop at the root although 60 indices exceed a minimum of 0.
    OctChunk onePoint;
    for (int i = 0; i < 20; ++i)
        addOctTriangle(onePoint, core::vector3df(1, 1, 1), 0.0f);
    // 1e10 and the next float: a box too narrow to halve.
    OctChunk fewUlps;
    // Floats near 1e10 are 1024 apart, so no value lies between the two X positions and a computed
    // middle falls on one of them.
    addOctTriangle(fewUlps, core::vector3df(1e10f, 1e10f, 1e10f), 0.0f);
    addOctTriangle(fewUlps, core::vector3df(std::nextafter(1e10f, 2e10f), 1e10f, 1e10f), 0.0f);
    OctChunk one;
    addOctTriangle(one, core::vector3df(0, 0, 0));

    // The minimum counts indices, not triangles, and a node splits when it holds more: 42 * 3 =
    // 126 stays whole at 128, 43 * 3 = 129 does not. A lone triangle at 2 exceeds the minimum but
    // spans the middle of its own box, so no child takes it. That also ends the splitting at -5,
    // after the root and two children.
    const NodeCountCase cases[] = {
        {"42 triangles (126 indices) at 128", octGrid(42), 128, 1, 1},
        {"43 triangles (129 indices) at 128", octGrid(43), 128, 2, 200},
        {"one triangle at 3", one, 3, 1, 1},
        {"one triangle at 2 fits no octant", one, 2, 1, 1},
        {"two small far triangles at 3", octNearAndFar(), 3, 3, 3},
        {"every vertex at one position", onePoint, 0, 1, 1},
        {"a box a few ulps wide", fewUlps, 0, 1, 1},
        {"a negative minimal count", octNearAndFar(), -5, 3, 3},
    };
    for (const NodeCountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const core::array<OctChunk> chunks = octChunks({c.chunk});
        StandardOctTree tree(chunks, c.minimalPolysPerNode);
        EXPECT_GE(tree.getNodeCount(), c.fewestNodes);
        EXPECT_LE(tree.getNodeCount(), c.mostNodes);
        // Every triangle is in exactly one node.
        tree.calculatePolys(openFrustum());
        // The open frustum reaches every node, so a lost triangle would lower this sum by 3 and
        // one stored twice would raise it by 3.
        EXPECT_EQ(tree.getIndexData()[0].CurrentSize, static_cast<s32>(c.chunk.Indices.size()));
    }
}

TEST(OctTree, CollectsEachMaterialInPreOrderWithStraddlingTrianglesInTheParent)
{
    // Chunk 0: the far triangle, one over the middle planes, the near one.
    OctChunk first;
    // The far triangle goes in first and owns indices 0 to 2, so the expected order below can come
    // from the tree's walk and not from the input.
    addOctTriangle(first, core::vector3df(10, 10, 10));
    // Both chunks together span 0 to 11 in X and Y, with the middle at 5.5. This triangle runs
    // from 4 to 7 on both axes and stays in the root.
    addOctTriangle(first, core::vector3df(4, 4, 5), 3.0f);
    addOctTriangle(first, core::vector3df(0, 0, 0));
    OctChunk second = octNearAndFar();
    const core::array<OctChunk> chunks = octChunks({first, second});
    StandardOctTree tree(chunks, 3);
    ASSERT_EQ(tree.getIndexDataCount(), 2u);
    // Both chunks share one set of nodes: the root, the minimum corner and the maximum corner.
    EXPECT_EQ(tree.getNodeCount(), 3u);

    tree.calculatePolys(openFrustum());
    // The root's straddling triangle, then child 0's (the minimum corner), then child 7's.
    EXPECT_EQ(collected(tree.getIndexData()[0]), (std::vector<u16>{3, 4, 5, 6, 7, 8, 0, 1, 2}));
    EXPECT_EQ(collected(tree.getIndexData()[1]), (std::vector<u16>{0, 1, 2, 3, 4, 5}));

    // Collecting again starts from empty buffers.
    tree.calculatePolys(openFrustum());
    EXPECT_EQ(tree.getIndexData()[0].CurrentSize, 9);
    EXPECT_EQ(tree.getIndexData()[0].MaxSize, 9);
}

// One plane of an open frustum is replaced by normal and d; expected holds the indices that
// survive, in tree order.
struct CullCase
{
    const char* name;
    s32 minimalPolysPerNode;
    u32 plane;
    core::vector3df normal;
    f32 d;
    std::vector<u16> expected;
};

TEST(OctTree, CullsNodesWhoseEveryCornerIsOutsideOnePlane)
{
    // Near triangle: x in [0, 1]; far one: x in [10, 11]. Outside: normal . p + d > 0.
    const CullCase cases[] = {
        {"far node beyond x > 1.5", 3, scene::SViewFrustum::VF_FAR_PLANE, {1, 0, 0}, -1.5f, {0, 1, 2}},
        {"near node below x < 9 (left plane)", 3, scene::SViewFrustum::VF_LEFT_PLANE, {-1, 0, 0}, 9.0f, {3, 4, 5}},
        {"the root beyond x < 20 takes its children", 3, scene::SViewFrustum::VF_TOP_PLANE, {-1, 0, 0}, 20.0f, {}},
        {"a corner on the plane keeps the node", 3, scene::SViewFrustum::VF_NEAR_PLANE, {1, 0, 0}, -10.0f,
         {0, 1, 2, 3, 4, 5}},
        {"a corner 5e-7 outside keeps it too", 3, scene::SViewFrustum::VF_LEFT_PLANE, {-1, 0, 0}, 1.0000005f,
         {0, 1, 2, 3, 4, 5}},
        {"a corner 1e-4 outside does not", 3, scene::SViewFrustum::VF_RIGHT_PLANE, {1, 0, 0}, -9.9999f, {0, 1, 2}},
        {"a partly visible node gives every index", 128, scene::SViewFrustum::VF_BOTTOM_PLANE, {1, 0, 0}, -5.0f,
         {0, 1, 2, 3, 4, 5}},
    };
    // Culling works on whole nodes. For the plane (1, 0, 0), -1.5 the far node's smallest X gives
    // 10 - 1.5 = 8.5, so all its corners are outside, while the root has corners at X = 0 and is
    // kept. The cases at 5e-7 and 1e-4 bracket a small tolerance. At a minimum of 128 everything
    // sits in the root, so the far triangle is returned although it is itself outside.
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.name);
        const core::array<OctChunk> chunks = octChunks({octNearAndFar()});
        StandardOctTree tree(chunks, c.minimalPolysPerNode);
        scene::SViewFrustum frustum = openFrustum();
        // The remaining planes stay open, so a missing node can be put down to this one.
        frustum.planes[c.plane] = core::plane3df(c.normal, c.d);
        tree.calculatePolys(frustum);
        EXPECT_EQ(collected(tree.getIndexData()[0]), c.expected);
    }
}

TEST(OctTree, ListsTheBoxesOfTheNodesTouchingABox)
{
    const core::array<OctChunk> chunks = octChunks({octNearAndFar()});
    StandardOctTree tree(chunks, 3);
    // The triangles are flat in Z, so the root ends at 10 there but at 11 in X and Y. The child
    // boxes fit their triangles and do not fill their octants.
    const core::aabbox3df root(0, 0, 0, 11, 11, 10);
    const core::aabbox3df near(0, 0, 0, 1, 1, 0);
    const core::aabbox3df far(10, 10, 10, 11, 11, 10);
    EXPECT_EQ(tree.getRoot().getBox(), root);

    // Boxes that merely touch count as meeting: the second query shares just the corner (1, 1, 0)
    // with the near node. The first lies in the gap between the children and meets the root alone.
    struct
    {
        core::aabbox3df query;
        std::vector<core::aabbox3df> expected;
    } const cases[] = {
        {{5, 5, 5, 6, 6, 6}, {root}},
        {{1, 1, 0, 2, 2, 2}, {root, near}},
        {{-5, -5, -5, 20, 20, 20}, {root, near, far}},
        {{12, 0, 0, 13, 1, 1}, {}},
    };
    for (const auto& c : cases) {
        core::array<const core::aabbox3df*> boxes;
        tree.getBoundingBoxes(c.query, boxes);
        std::vector<core::aabbox3df> got;
        for (u32 i = 0; i < boxes.size(); ++i)
            got.push_back(*boxes[i]);
        EXPECT_EQ(got, c.expected) << c.query.MinEdge.X << " " << c.query.MaxEdge.X;
    }
}

TEST(OctTree, LeavesOutTrianglesWithIndicesPastTheVerticesAndATrailingPart)
{
    OctChunk chunk = octNearAndFar();
    // There are six vertices, so index 6 is out of range and the triangle 0, 1, 6 is dropped. The
    // next one, 2, 1, 0, is valid and joins the near node; 5, 4 is no full triangle and is left
    // out.
    for (u16 i : {0, 1, 6, 2, 1, 0, 5, 4})
        chunk.Indices.push_back(i);
    const core::array<OctChunk> chunks = octChunks({chunk});
    StandardOctTree tree(chunks, 0);
    tree.calculatePolys(openFrustum());
    EXPECT_EQ(collected(tree.getIndexData()[0]), (std::vector<u16>{0, 1, 2, 2, 1, 0, 3, 4, 5}));

    // A chunk without indices gives a root without a list and its unit box.
    const core::array<OctChunk> empty = octChunks({OctChunk()});
    StandardOctTree bare(empty, 0);
    EXPECT_EQ(bare.getNodeCount(), 1u);
    EXPECT_EQ(bare.getRoot().getBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    bare.calculatePolys(openFrustum());
    EXPECT_EQ(bare.getIndexData()[0].CurrentSize, 0);
}

} // namespace
