/*
 * Follows a terrain's heights from file bytes to the answers a caller gets. Most tests build a
 * small BMP or RAW map in memory, load it into a node and read it back at two stages: the grid
 * mesh, with vertices in plain row, column and height units, and the render buffer, with the same
 * vertices scaled, turned and moved. Height queries, boxes, picking and child nodes are then
 * compared with the placed vertices or with numbers worked out by hand. The load sets the side by
 * which both buffers are indexed, so it has to succeed before a vertex is read.
 */
#include "TerrainFixtures.h"

#include "RecordingLogger.h"

#include "engine/scene/SceneTestNodes.h"

#include "io/CAttributes.h"
#include "scene/collision/ISceneCollisionManager.h"
#include "scene/meshes/IDynamicMeshBuffer.h"
#include "scene/terrain/TerrainHeightField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace vuz;
using namespace vuz::scene;
using terrain::grey;

namespace {

typedef core::vector3df V;

// The scene's root holds the terrains that tests add, so tests keep plain pointers to them and
// drop only what they created, cloned or grabbed themselves.
class TerrainHeights : public testing::Test
{
protected:
    // The unplaced grid vertex at row x, column z.
    static const video::S3DVertex& gridVertex(CTerrainSceneNode* node, s32 x, s32 z)
    {
        auto* grid = static_cast<IDynamicMeshBuffer*>(node->getMesh()->getMeshBuffer(0));
        // Vertices are stored row by row with x as the slow index: in a grid of side 5, (1, 2) is
        // vertex 1 * 5 + 2 = 7.
        return grid->getVertexBuffer()[static_cast<u32>(x * node->getSize() + z)];
    }
    static const video::S3DVertex& placedVertex(CTerrainSceneNode* node, s32 x, s32 z)
    {
        // The render buffer's vertices are of the two-coordinate type; this returns the base part,
        // and tests that need TCoords2 cast it down.
        return node->getRenderBuffer()->getVertexBuffer()[static_cast<u32>(x * node->getSize() + z)];
    }
    // Over every placed vertex of a 17 x 17 grid the height is the vertex's y.
    static void expectHeightsAtTheVertices(CTerrainSceneNode* node)
    {
        // The side is fixed at 17, so callers must have loaded a 17 x 17 map. A failed ASSERT
        // leaves only this helper, which is why callers that go on afterwards ask HasFatalFailure.
        for (s32 x = 0; x < 17; ++x) {
            for (s32 z = 0; z < 17; ++z) {
                const core::vector3df p = placedVertex(node, x, z).Pos;
                ASSERT_NEAR(node->getHeight(p.X, p.Z), p.Y, 1e-3f) << x << "," << z;
            }
        }
    }

    terrain::TerrainScene Scene;
};

TEST_F(TerrainHeights, IndexWidthFollowsTheVertexCount)
{
    struct Case
    {
        s32 side;
        video::E_INDEX_TYPE indices;
    };
    // 256 x 256 = 65536 vertices, past what 16-bit indices number.
    const Case cases[] = {{255, video::EIT_16BIT}, {256, video::EIT_32BIT}};
    // 255 x 255 is 65025 vertices and stays at 16 bits; one more row and column switches both the
    // grid and the render buffer to 32.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        CTerrainSceneNode* node = Scene.addTerrain();
        ASSERT_TRUE(Scene.loadImage(node, terrain::bmpHeightMap(c.side, c.side, [](s32, s32) { return 0u; })));
        EXPECT_EQ(node->getSize(), c.side);
        EXPECT_EQ(node->getMesh()->getMeshBuffer(0)->getIndexType(), c.indices);
        EXPECT_EQ(node->getRenderBuffer()->getIndexType(), c.indices);
        EXPECT_EQ(node->getRenderBuffer()->getVertexCount(), static_cast<u32>(c.side * c.side));
        EXPECT_EQ(node->getRenderBuffer()->getVertexType(), video::EVT_2TCOORDS);
    }
}

TEST_F(TerrainHeights, TheImageWidthAloneSetsTheGridAndMissingRowsLieFlat)
{
    CTerrainSceneNode* node = Scene.addTerrain();
    // The grid is square with the image's width as its side, 64, while the image supplies only
    // rows 0 to 47.
    ASSERT_TRUE(Scene.loadImage(node, terrain::bmpHeightMap(64, 48, [](s32, s32) { return grey(100); })));
    ASSERT_EQ(node->getSize(), 64);
    for (s32 x : {0, 31, 63}) {
        // Grid column z is image row z, so 47 is the last column with data and 48 the first
        // without.
        for (s32 z : {0, 47}) {
            EXPECT_FLOAT_EQ(gridVertex(node, x, z).Pos.Y, 100.0f) << x << "," << z;
        }
        for (s32 z : {48, 63}) {
            EXPECT_FLOAT_EQ(gridVertex(node, x, z).Pos.Y, 0.0f) << x << "," << z;
        }
    }
}

TEST_F(TerrainHeights, GridRowsReadImageColumnsFromTheRight)
{
    const s32 side = 6;
    CTerrainSceneNode* node = Scene.addTerrain();
    // The tens digit names the image column and the units digit the row, so a height shows which
    // pixel it came from. The largest, 55, still fits a grey level.
    ASSERT_TRUE(Scene.loadImage(node, terrain::bmpHeightMap(side, side, [](s32 x, s32 y) {
                                    return grey(static_cast<u32>(x * 10 + y));
                                })));
    for (s32 x = 0; x < side; ++x) {
        for (s32 z = 0; z < side; ++z) {
            const video::S3DVertex& v = gridVertex(node, x, z);
            // Rows are mirrored and columns are not: grid (1, 2) reads image column 6 - 1 - 1 = 4,
            // row 2, and so has height 42.
            EXPECT_FLOAT_EQ(v.Pos.Y, static_cast<f32>((side - 1 - x) * 10 + z)) << x << "," << z;
            EXPECT_EQ(v.Pos.X, static_cast<f32>(x));
            EXPECT_EQ(v.Pos.Z, static_cast<f32>(z));
            // The divisor is side - 1 = 5, so coordinates reach exactly 0 and 1 at the edges. The
            // first one runs backwards, from 1 at row 0 to 0 at row 5, matching the mirrored image
            // columns.
            EXPECT_FLOAT_EQ(v.TCoords.X, 1.0f - x / 5.0f);
            EXPECT_FLOAT_EQ(v.TCoords.Y, z / 5.0f);
        }
    }
}

TEST_F(TerrainHeights, HeightsWeighTheColourChannels)
{
    CTerrainSceneNode* node = Scene.addTerrain();
    // Image column 1 is red, column 0 blue: grid row 0 reads column 1.
    ASSERT_TRUE(Scene.loadImage(node, terrain::bmpHeightMap(2, 2, [](s32 x, s32) {
                                    return x == 1 ? 0x0000FFu : 0xFF0000u;
                                })));
    // Full red weighs 0.3 * 255 = 76.5.
    EXPECT_FLOAT_EQ(gridVertex(node, 0, 0).Pos.Y, 76.5f);
    // Full blue weighs 0.11 * 255 = 28.05; the tolerance covers the rounding of the weights.
    EXPECT_NEAR(gridVertex(node, 1, 0).Pos.Y, 28.05f, 1e-4f);
}

TEST_F(TerrainHeights, TheLoadCapsTheLevelsByPatchSize)
{
    struct Case
    {
        s32 maxLOD;
        E_TERRAIN_PATCH_SIZE patch;
        s32 expected;
    };
    // A patch of 2^n + 1 vertices a side has n levels at most, as each level halves its 2^n quads:
    // 33 gives 5 and 129 gives 7. A smaller request stands, so 2 levels on a patch of 65 remain 2.
    const Case cases[] = {{10, ETPS_33, 5}, {10, ETPS_17, 4}, {2, ETPS_65, 2}, {10, ETPS_9, 3}, {10, ETPS_129, 7}};
    // 129 vertices a side hold one whole patch of the largest size tried, so one image serves all
    // the cases.
    const imagefile::Bytes flat = terrain::bmpHeightMap(129, 129, [](s32, s32) { return 0u; });
    for (const Case& c : cases) {
        CTerrainSceneNode* node = Scene.addTerrain(c.maxLOD, c.patch);
        ASSERT_TRUE(Scene.loadImage(node, flat));
        EXPECT_EQ(node->getMaxLOD(), c.expected) << c.patch;
    }
}

TEST_F(TerrainHeights, SmoothingAveragesTheInteriorInPlaceAndKeepsTheBorder)
{
    // Row 0 above the centre holds 4, row 2 below it 8, the sides 0.
    const u8 rows[3][3] = {{9, 4, 9}, {0, 200, 0}, {9, 8, 9}};
    // RAW samples keep their order, without the mirroring of images, so rows[x][z] lands on grid
    // vertex (x, z).
    const std::string raw = terrain::rawHeights8(3, [&](s32 x, s32 z) { return rows[x][z]; });
    struct Case
    {
        s32 passes;
        f32 centre;
    };
    // One pass gives (4 + 8 + 0 + 0) / 4 = 3: neither the centre's own 200 nor the 9s on the
    // diagonals count. A pass count of zero or less changes nothing.
    const Case cases[] = {{0, 200.0f}, {1, 3.0f}, {-1, 200.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passes);
        CTerrainSceneNode* node = Scene.addTerrain();
        ASSERT_TRUE(Scene.loadRaw(node, raw, 8, c.passes));
        EXPECT_FLOAT_EQ(gridVertex(node, 1, 1).Pos.Y, c.centre);
        for (s32 x = 0; x < 3; ++x) {
            for (s32 z = 0; z < 3; ++z) {
                if (x != 1 || z != 1) {
                    // Border vertices lack a neighbour on at least one side and must come through
                    // with their exact values.
                    EXPECT_EQ(gridVertex(node, x, z).Pos.Y, rows[x][z]);
                }
            }
        }
    }
}

TEST_F(TerrainHeights, LaterInteriorVerticesSmoothWithTheirUpdatedNeighbours)
{
    // Index is row * 4 + column, so 5 is (1, 1), 6 is (1, 2) and 9 is (2, 1). Smoothing in a
    // separate copy would give 16 / 4 = 4 at both 6 and 9, so the zeros below prove that the pass
    // works in place.
    std::vector<f32> heights(16, 0.0f);
    heights[5] = 16.0f; // (1, 1)
    smoothTerrainHeights(heights, 4, 1);
    // (1, 1) reads its zero neighbours: 0; (1, 2) then reads the new 0 too.
    EXPECT_EQ(heights[5], 0.0f);
    EXPECT_EQ(heights[6], 0.0f);
    // (2, 1) reads (1, 1) already smoothed.
    EXPECT_EQ(heights[9], 0.0f);

    std::vector<f32> ramp = {0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ramp[1] = 8.0f; // above (1, 1)
    smoothTerrainHeights(ramp, 4, 1);
    // (8 + 0 + 0 + 0) / 4 = 2: the 8 comes from the row above, and the vertex's own 8 is dropped.
    EXPECT_FLOAT_EQ(ramp[5], 2.0f);
    EXPECT_FLOAT_EQ(ramp[6], 0.5f); // (0 + 0 + 2 (new) + 0) / 4
}

TEST_F(TerrainHeights, AFlatGridPointsUpExceptAtTwoCorners)
{
    CTerrainSceneNode* node = Scene.addTerrain();
    ASSERT_TRUE(Scene.loadRaw(node, terrain::rawHeights8(4, [](s32, s32) { return 7; }), 8));
    for (s32 x = 0; x < 4; ++x) {
        for (s32 z = 0; z < 4; ++z) {
            // With one height everywhere, only a vertex's place in the grid can make its normal
            // differ. These two corners are expected to carry a zero vector, so code that reads
            // grid normals can't count on unit length there.
            const bool corner = (x == 0 && z == 0) || (x == 3 && z == 3);
            const V expected = corner ? V(0, 0, 0) : V(0, 1, 0);
            const V normal = gridVertex(node, x, z).Normal;
            EXPECT_NEAR(normal.X, expected.X, 1e-6f) << x << "," << z;
            EXPECT_NEAR(normal.Y, expected.Y, 1e-6f) << x << "," << z;
            EXPECT_NEAR(normal.Z, expected.Z, 1e-6f) << x << "," << z;
        }
    }
}

TEST_F(TerrainHeights, ASlopeTiltsTheNormalsAgainstIt)
{
    // Height rises by 1 per row: the surface leans towards -x.
    std::vector<f32> heights;
    // Filled in grid order, x outermost, as the height functions index it.
    for (s32 x = 0; x < 3; ++x)
        for (s32 z = 0; z < 3; ++z)
            heights.push_back(static_cast<f32>(x));
    std::vector<core::vector3df> normals;
    computeTerrainNormals(heights, 3, normals);
    // A rise of 1 per unit of x has the normal (-1, 1, 0), which at unit length is about (-0.7071,
    // 0.7071, 0).
    const f32 h = 1.0f / std::sqrt(2.0f);
    // Entry 4 is (1, 1), the one vertex of a 3 x 3 grid with neighbours on every side.
    EXPECT_NEAR(normals[4].X, -h, 1e-5f);
    EXPECT_NEAR(normals[4].Y, h, 1e-5f);
    EXPECT_NEAR(normals[4].Z, 0.0f, 1e-5f);
}

TEST_F(TerrainHeights, TextureScalesRewriteThePlacedCoordinatesOnly)
{
    CTerrainSceneNode* node = Scene.addTerrain();
    ASSERT_TRUE(Scene.loadRaw(node, terrain::rawHeights8(5, [](s32, s32) { return 0; }), 8));
    // A second scale of zero means that the second coordinates copy the first.
    node->scaleTexture(2.0f, 0.0f);
    for (s32 x = 0; x < 5; ++x) {
        for (s32 z = 0; z < 5; ++z) {
            const auto& v = static_cast<const video::S3DVertex2TCoords&>(placedVertex(node, x, z));
            // Each step moves the coordinate by scale / (side - 1) = 2 / 4 = 0.5, so row 4 ends at
            // 1 - 2 = -1.
            EXPECT_FLOAT_EQ(v.TCoords.X, 1.0f - x * 0.5f);
            EXPECT_FLOAT_EQ(v.TCoords.Y, z * 0.5f);
            EXPECT_EQ(v.TCoords2, v.TCoords);
        }
    }
    EXPECT_FLOAT_EQ(placedVertex(node, 4, 0).TCoords.X, -1.0f);
    // Scales replace the earlier ones instead of multiplying them: at vertex (4, 4) the first set
    // returns to 1 - 1 = 0, and the second becomes 1 - 4 = -3 and 4.
    node->scaleTexture(1.0f, 4.0f);
    const auto& corner = static_cast<const video::S3DVertex2TCoords&>(placedVertex(node, 4, 4));
    EXPECT_FLOAT_EQ(corner.TCoords.X, 0.0f);
    EXPECT_FLOAT_EQ(corner.TCoords2.X, -3.0f);
    EXPECT_FLOAT_EQ(corner.TCoords2.Y, 4.0f);
    // The grid keeps its load-time coordinates.
    EXPECT_FLOAT_EQ(gridVertex(node, 4, 4).TCoords.X, 0.0f);
    EXPECT_FLOAT_EQ(gridVertex(node, 4, 4).TCoords.Y, 1.0f);
}

// Placement ------------------------------------------------------------------

class PlacedTerrain : public TerrainHeights
{
protected:
    // Grid vertex (x, z) of height h is placed at (10 + 2x, 5 + 3h, 20 + 4z). The three scales
    // differ, so a mix-up of axes shows in the results.
    PlacedTerrain()
    {
        Node = Scene.addTerrain(4, ETPS_17, V(10, 5, 20), V(2, 3, 4));
        // The greatest height, 16 * 10 + 16 = 176, fits an 8-bit sample. EXPECT is used because
        // ASSERT returns a value-less return, which a constructor doesn't allow in googletest.
        EXPECT_TRUE(Scene.loadRaw(Node, terrain::rawHeights8(17, [](s32 x, s32 z) { return x * 10 + z; }), 8));
    }
    CTerrainSceneNode* Node;
};

TEST_F(PlacedTerrain, HeightsAtVerticesAreScaledAndRaised)
{
    for (s32 x = 0; x < 17; ++x) {
        for (s32 z = 0; z < 17; ++z) {
            // Vertex (3, 4) for example has height 34, so the query at (16, 36) gives 5 + 3 * 34 =
            // 107.
            const f32 expected = 5.0f + 3.0f * static_cast<f32>(x * 10 + z);
            EXPECT_FLOAT_EQ(Node->getHeight(10.0f + 2.0f * x, 20.0f + 4.0f * z), expected) << x << "," << z;
        }
    }
    // Halfway along a row, between (1, 2) and (1, 3).
    EXPECT_FLOAT_EQ(Node->getHeight(12.0f, 30.0f), 5.0f + 3.0f * 12.5f);
}

TEST_F(PlacedTerrain, PointsOffTheGridHaveNoHeight)
{
    struct Case
    {
        f32 x, z;
    };
    // Just before the near edges, and just past the far ones (row 16 at x 42, column 16 at z 84).
    const Case cases[] = {{9.99f, 24.0f}, {12.0f, 19.9f}, {42.01f, 24.0f}, {12.0f, 84.1f}, {-1000.0f, -1000.0f}};
    // A point outside a loaded terrain gets the marker -999999.9, which differs from the 0 of a
    // terrain without data. Callers have to test for it before using the height.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Node->getHeight(c.x, c.z), -999999.9f) << c.x << "," << c.z;
}

TEST_F(PlacedTerrain, TheFarEdgesTakeTheLastCell)
{
    // 17 vertices make 16 cells, so a point exactly on the last row or column has no cell
    // beginning there and is answered from cell 15. This corner is vertex (16, 16): 5 + 3 * 176 =
    // 533.
    EXPECT_FLOAT_EQ(Node->getHeight(42.0f, 84.0f), 5.0f + 3.0f * 176.0f);
    EXPECT_FLOAT_EQ(Node->getHeight(42.0f, 24.0f), 5.0f + 3.0f * 161.0f);
    // World x 14 is row 2 and z 84 is column 16, so the height is 2 * 10 + 16 = 36 before
    // placement.
    EXPECT_FLOAT_EQ(Node->getHeight(14.0f, 84.0f), 5.0f + 3.0f * 36.0f);
}

TEST_F(PlacedTerrain, ATerrainWithoutDataIsAtZero)
{
    CTerrainSceneNode* empty = Scene.addTerrain();
    EXPECT_EQ(empty->getHeight(0.0f, 0.0f), 0.0f);
    // The material count tells a loaded terrain from an empty one, as a height of 0 can occur on
    // both.
    EXPECT_EQ(empty->getMaterialCount(), 0u);
    EXPECT_EQ(Node->getMaterialCount(), 1u);
}

// Compares each component on its own with a non-fatal check, so one call can report up to three
// differences and the test goes on.
void expectNearV(const V& actual, const V& expected, f32 tolerance)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

TEST_F(PlacedTerrain, MovingShiftsEveryVertexTheBoxAndTheNode)
{
    std::vector<V> before;
    for (s32 i = 0; i < 25; ++i)
        before.push_back(placedVertex(Node, i / 5, i % 5).Pos);
    // Taken as a copy before the move; a reference could follow the terrain and make the
    // comparison below meaningless.
    const core::aabbox3df box = Node->getTransformedBoundingBox();
    const V offset(-3, 7, 11);

    Node->setPosition(V(10, 5, 20) + offset);
    // World-space values are read next and no animation pass runs here, so the absolute
    // transformation is refreshed by hand.
    Node->updateAbsolutePosition(false);
    for (s32 i = 0; i < 25; ++i)
        expectNearV(placedVertex(Node, i / 5, i % 5).Pos, before[i] + offset, 1e-4f);
    expectNearV(Node->getTransformedBoundingBox().MinEdge, box.MinEdge + offset, 1e-4f);
    expectNearV(Node->getTransformedBoundingBox().MaxEdge, box.MaxEdge + offset, 1e-4f);
    EXPECT_EQ(Node->getPosition(), V(7, 12, 31));
    expectNearV(Node->getAbsolutePosition(), V(7, 12, 31), 1e-4f);
    // Vertex (0, 0) has height 0 and now stands at (7, 31), so the answer is the new base, 5 + 7 =
    // 12.
    EXPECT_FLOAT_EQ(Node->getHeight(7.0f, 31.0f), 12.0f);
}

TEST_F(PlacedTerrain, AQuarterTurnAboutTheCentreKeepsTheBoxCentre)
{
    const V centre = Node->getTerrainCenter();
    // Half of 90 degrees has sine and cosine 0.7071068, so this quaternion is a quarter turn about
    // y.
    Node->setRotation(core::quaternion(0.0f, 0.7071068f, 0.0f, 0.7071068f));
    const V turned = Node->getTerrainCenter();
    EXPECT_NEAR(turned.X, centre.X, 1e-3f);
    EXPECT_NEAR(turned.Z, centre.Z, 1e-3f);
    // The grid's x extent (32) and z extent (64) trade places.
    Node->updateAbsolutePosition(false);
    const V extent = Node->getTransformedBoundingBox().getExtent();
    EXPECT_NEAR(extent.X, 64.0f, 1e-3f);
    EXPECT_NEAR(extent.Z, 32.0f, 1e-3f);
}

// Turned, moved and scaled in any order, the terrain answers for where its
// vertices are drawn: its height there, box picking there, and a child put
// on a grid point stays on that vertex.
TEST_F(PlacedTerrain, HeightPickingAndChildrenFollowEveryPlacement)
{
    const auto aboutY = [](f32 degrees) {
        // A quaternion holds the sine and cosine of half the angle.
        const f32 half = degrees * core::DEGTORAD * 0.5f;
        return core::quaternion(0.0f, std::sin(half), 0.0f, std::cos(half));
    };
    struct Step
    {
        const char* name;
        std::function<void(CTerrainSceneNode*)> apply;
    };
    // Each step acts on the placement the earlier ones left behind, so reordering or removing one
    // changes what the later ones test.
    const Step steps[] = {
        {"quarter turn", [&](CTerrainSceneNode* n) { n->setRotation(aboutY(90)); }},
        {"moved while turned", [&](CTerrainSceneNode* n) { n->setPosition(V(-40, 2, 7)); }},
        {"scaled unevenly", [&](CTerrainSceneNode* n) { n->setScale(V(0.5f, 2, 3)); }},
        {"turned 30 degrees", [&](CTerrainSceneNode* n) { n->setRotation(aboutY(-30)); }},
        {"turned about a pivot", [&](CTerrainSceneNode* n) {
             // The pivot is set before the rotation, so that the 135 degree turn already uses it.
             n->setRotationPivot(V(0, 0, 0));
             n->setRotation(aboutY(135));
         }},
    };
    // On grid vertex (3, 11); its id keeps it out of the picking below.
    ISceneNode* child = new test::ProbeNode(Node, Scene.Manager, gridVertex(Node, 3, 11).Pos);
    child->setID(0);
    child->drop();
    ISceneCollisionManager* collision = Scene.Manager->getSceneCollisionManager();

    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply(Node);
        // Brings the absolute transformations up to date from the root down; the child's world
        // position and the picking are read after it.
        Scene.Manager->getRootSceneNode()->OnAnimate(0);
        expectHeightsAtTheVertices(Node);
        if (::testing::Test::HasFatalFailure())
            return;
        // Halfway along a grid row the surface is halfway between its ends.
        const V a = placedVertex(Node, 5, 6).Pos;
        const V b = placedVertex(Node, 5, 7).Pos;
        // The edge between neighbours in one row is straight, so its middle has the mean of the
        // two end heights whatever the placement.
        EXPECT_NEAR(Node->getHeight((a.X + b.X) / 2, (a.Z + b.Z) / 2), (a.Y + b.Y) / 2, 1e-3f);
        expectNearV(child->getAbsolutePosition(), placedVertex(Node, 3, 11).Pos, 1e-3f);

        const V over = placedVertex(Node, 8, 8).Pos;
        // Vertex (8, 8) is the middle of the grid. The mask 1 shares a bit with the terrain's id
        // of -1 but none with the child's 0.
        EXPECT_EQ(collision->getSceneNodeFromRayBB(core::line3df(over + V(0, 1000, 0), over - V(0, 1000, 0)), 1), Node);
        const core::aabbox3df& placed = Node->getBoundingBox(-1, -1);
        const V beside(placed.MaxEdge.X + 1, over.Y, over.Z);
        EXPECT_EQ(collision->getSceneNodeFromRayBB(core::line3df(beside + V(0, 1000, 0), beside - V(0, 1000, 0)), 1),
                  nullptr);
    }
}

// Tilted off the vertical, the surface under a point is where the vertical
// line through it meets the turned grid, far from the grid point straight
// below the point in the terrain's own frame.
TEST_F(TerrainHeights, TiltedTerrainsAnswerWithTheirDrawnSurface)
{
    // The axis comes in by value because normalize() changes it in place; slanted ones such as (1,
    // 0.5, 1) aren't of unit length.
    const auto turn = [](V axis, f32 degrees) {
        core::quaternion q;
        q.fromAngleAxis(degrees * core::DEGTORAD, axis.normalize());
        return q;
    };
    struct Case
    {
        const char* name;
        core::quaternion rotation;
        std::function<u8(s32, s32)> height;
    };
    const auto flat = [](s32, s32) -> u8 { return 40; };
    // Slopes of at most one height step per cell, so that the turned surface
    // still has one point above each spot.
    const auto bumps = [](s32 x, s32 z) -> u8 { return static_cast<u8>(40 + (x * 7 + z * 3) % 5); };
    const Case cases[] = {
        {"flat, 30 degrees about X", turn(V(1, 0, 0), 30), flat},
        {"flat, 30 degrees about Z", turn(V(0, 0, 1), 30), flat},
        {"flat, -30 degrees about X", turn(V(1, 0, 0), -30), flat},
        {"bumps, 20 degrees about a slanted axis", turn(V(1, 0.5f, 1), 20), bumps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTerrainSceneNode* node = Scene.addTerrain(4, ETPS_17, V(-30, 5, 12), V(4, 1, 4));
        ASSERT_TRUE(Scene.loadRaw(node, terrain::rawHeights8(17, c.height), 8));
        node->setRotation(c.rotation);
        expectHeightsAtTheVertices(node);
        if (::testing::Test::HasFatalFailure())
            return;
        // Inside a cell: the middle of a diagonal, which lies on both its triangles.
        const V a = placedVertex(node, 6, 9).Pos;
        const V d = placedVertex(node, 7, 10).Pos;
        // Both triangles agree on the diagonal, so the mean of its ends is right without knowing
        // which one the query picks.
        EXPECT_NEAR(node->getHeight((a.X + d.X) / 2, (a.Z + d.Z) / 2), (a.Y + d.Y) / 2, 1e-3f);
        // Past a corner, outward from the centre, is off the terrain.
        const V corner = placedVertex(node, 0, 0).Pos;
        const V centre = node->getTerrainCenter();
        // Steps 5 percent of the distance between centre and corner further out, which is off the
        // surface in every rotation tried.
        const V out = corner + (corner - centre) * 0.05f;
        EXPECT_FLOAT_EQ(node->getHeight(out.X, out.Z), -999999.9f);
    }
}

TEST_F(PlacedTerrain, AttributesKeepTheCurrentMapAndRepairZeroScales)
{
    io::CAttributes* attributes = new io::CAttributes(nullptr);
    Node->serializeAttributes(attributes, nullptr);
    // A RAW terrain has no image name.
    EXPECT_EQ(attributes->getAttributeAsString("Heightmap"), "");
    // Zero is not a usable first scale here and has to come back as 1, while the 3 is taken as
    // given.
    attributes->setAttribute("TextureScale1", 0.0f);
    attributes->setAttribute("TextureScale2", 3.0f);
    Node->deserializeAttributes(attributes, nullptr);
    attributes->drop();
    // No file was requested, so restoring the attributes kept the loaded map.
    EXPECT_TRUE(Scene.Files->OpenRequests.empty());
    const auto& corner = static_cast<const video::S3DVertex2TCoords&>(placedVertex(Node, 16, 16));
    // 1 - 16 * 1 / 16 = 0; a scale left at zero would give 1.
    EXPECT_FLOAT_EQ(corner.TCoords.X, 0.0f); // scale 1
    EXPECT_FLOAT_EQ(corner.TCoords2.Y, 3.0f);
}

TEST_F(TerrainHeights, AttributesNameTheImageAndLoadANewOne)
{
    const imagefile::Bytes hill = terrain::bmpHeightMap(5, 5, [](s32 x, s32 y) { return grey(x + y); });
    // Makes the image available by name. The source below is loaded straight from the bytes and
    // only carries the name.
    Scene.Files->addFile("hill.bmp", imagefile::asString(hill));
    CTerrainSceneNode* source = Scene.addTerrain();
    ASSERT_TRUE(Scene.loadImage(source, hill, 0, "hill.bmp"));
    io::CAttributes* attributes = new io::CAttributes(nullptr);
    source->serializeAttributes(attributes, nullptr);
    EXPECT_EQ(attributes->getAttributeAsString("Heightmap"), "hill.bmp");
    EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("TextureScale1"), 1.0f);

    CTerrainSceneNode* copy = Scene.addTerrain();
    copy->deserializeAttributes(attributes, nullptr);
    attributes->drop();
    // The source's load opened nothing through the file system, so the single request is the
    // copy's.
    ASSERT_EQ(Scene.Files->OpenRequests, std::vector<std::string>{"hill.bmp"});
    EXPECT_EQ(copy->getSize(), 5);
    // Grid row 1 reads image column 5 - 1 - 1 = 3, so both terrains have height 3 + 3 = 6 here.
    EXPECT_FLOAT_EQ(copy->getHeight(1.0f, 3.0f), source->getHeight(1.0f, 3.0f));

    // Attached only now, so the count below covers just the failed restore.
    test::AttachedLogger log;
    io::CAttributes* missing = new io::CAttributes(nullptr);
    missing->addString("Heightmap", "gone.bmp", false);
    copy->deserializeAttributes(missing, nullptr);
    missing->drop();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "could not open heightmap");
    EXPECT_EQ(log.lines()[0].hint, "gone.bmp");
    // A map that can't be opened leaves the old one in place. A file that opens but can't be read
    // empties the terrain instead, as AFailedReloadLeavesAnEmptyTerrain shows.
    EXPECT_EQ(copy->getSize(), 5);
}

TEST_F(TerrainHeights, ClonesLoadTheSameMapWhereverTheyLand)
{
    const imagefile::Bytes hill = terrain::bmpHeightMap(9, 9, [](s32 x, s32 y) { return grey(x * 20 + y); });
    Scene.Files->addFile("hill.bmp", imagefile::asString(hill));
    CTerrainSceneNode* source = Scene.addTerrain();
    ASSERT_TRUE(Scene.loadImage(source, hill, 0, "hill.bmp"));
    source->setPosition(V(3, 1, 2));
    source->getMaterial(0).setFlag(video::EMF_LIGHTING, false);

    // With null for the parent the copy joins the source's own parent. That parent holds the one
    // reference, so the caller must not drop this copy.
    ISceneNode* sibling = source->clone(nullptr, nullptr);
    EXPECT_EQ(sibling->getParent(), Scene.Manager->getRootSceneNode());
    EXPECT_EQ(sibling->getReferenceCount(), 1);

    // Without arguments the copy gets no parent, and its one reference belongs to the caller, who
    // drops it at the end.
    CTerrainSceneNode* lone = static_cast<CTerrainSceneNode*>(source->clone());
    EXPECT_EQ(lone->getParent(), nullptr);
    EXPECT_EQ(lone->getReferenceCount(), 1);

    // A source taken off the scene: the caller keeps the copy.
    source->grab();
    source->remove();
    ISceneNode* orphan = source->clone(nullptr, nullptr);
    EXPECT_EQ(orphan->getParent(), nullptr);
    EXPECT_EQ(orphan->getReferenceCount(), 1);

    for (ISceneNode* node : {sibling, static_cast<ISceneNode*>(lone)}) {
        auto* copy = static_cast<CTerrainSceneNode*>(node);
        EXPECT_EQ(copy->getPosition(), V(3, 1, 2));
        // Moved to (3, 2), the 9 x 9 grid covers x from 3 to 11 and z from 2 to 10. The samples
        // take both edges and a point inside a cell.
        for (f32 x : {3.0f, 5.5f, 11.0f})
            for (f32 z : {2.0f, 4.25f, 10.0f})
                EXPECT_FLOAT_EQ(copy->getHeight(x, z), source->getHeight(x, z)) << x << "," << z;
    }
    EXPECT_FALSE(static_cast<CTerrainSceneNode*>(sibling)->getMaterial(0).getFlag(video::EMF_LIGHTING));
    lone->drop();
    orphan->drop();
    source->drop();
}

// Bad input ------------------------------------------------------------------

TEST_F(TerrainHeights, RawSamplesOfOtherWidthsAreRefused)
{
    // 64 bytes would make a good 8 x 8 map at 8 bits, so the refusals come from the sample width
    // and not from the amount of data.
    const std::string raw(64, '\x10');
    for (s32 bits : {0, 1, 7, 12, 24, 64, -8}) {
        SCOPED_TRACE(bits);
        // A new logger for each width keeps the count at one message per refused load.
        test::AttachedLogger log;
        CTerrainSceneNode* node = Scene.addTerrain();
        EXPECT_FALSE(Scene.loadRaw(node, raw, bits));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, "Error reading heightmap RAW file.");
        EXPECT_EQ(node->getMaterialCount(), 0u);
    }
}

TEST_F(TerrainHeights, RawSampleWidthsDecodeToHeights)
{
    struct Case
    {
        s32 bits;
        std::string sample;
        f32 height;
    };
    const char little257[] = {'\x01', '\x01'}; // 257
    const char topWord[] = {'\xFF', '\xFF'};
    f32 one = 12.5f;
    std::string floatBytes(4, '\0');
    std::memcpy(&floatBytes[0], &one, 4); // the machine is little-endian, as the file
    // 16-bit samples are divided by 257, which brings 0 to 65535 onto 0 to 255: 257 becomes 1 and
    // 65535 becomes 255. 32-bit samples are floats and keep their value. Samples with zero bytes
    // are built with a length, as a plain C string would end at the first zero.
    const Case cases[] = {
        {8, "\xC8", 200.0f},
        {16, std::string(little257, 2), 1.0f},
        {16, std::string(topWord, 2), 255.0f},
        {32, floatBytes, 12.5f},
        {32, std::string("\x00\x00\xC0\x7F", 4), 0.0f}, // NaN reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        std::string raw;
        // Four equal samples make a 2 x 2 map, the smallest side accepted.
        for (s32 i = 0; i < 4; ++i)
            raw += c.sample;
        CTerrainSceneNode* node = Scene.addTerrain();
        ASSERT_TRUE(Scene.loadRaw(node, raw, c.bits));
        EXPECT_EQ(node->getSize(), 2);
        EXPECT_FLOAT_EQ(gridVertex(node, 1, 1).Pos.Y, c.height);
    }
}

TEST_F(TerrainHeights, SidesOutsideTwoTo2049AreRefused)
{
    struct Case
    {
        const char* what;
        bool image;
        s32 side;
    };
    const Case cases[] = {
        {"1 pixel wide", true, 1}, {"2050 pixels wide", true, 2050}, {"one sample", false, 1}, {"no sample", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::AttachedLogger log;
        CTerrainSceneNode* node = Scene.addTerrain();
        // The BMP is one row high, which is no reason for refusal since the width alone sets the
        // side. For RAW the value is the number of 8-bit samples; 0 and 1 are their own square
        // roots.
        const bool loaded = c.image ? Scene.loadImage(node, terrain::bmpHeightMap(c.side, 1, [](s32, s32) { return 0u; }))
                                    : Scene.loadRaw(node, std::string(static_cast<size_t>(c.side), 'a'), 8);
        EXPECT_FALSE(loaded);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, "Unable to load heightmap.");
        EXPECT_EQ(node->getHeight(0.0f, 0.0f), 0.0f);
    }
    // The bounds themselves are usable (a 2049-wide load takes seconds).
    for (s32 side : {2, 2049})
        EXPECT_TRUE(isTerrainSizeUsable(side)) << side;
    for (s32 side : {-1, 0, 1, 2050})
        EXPECT_FALSE(isTerrainSizeUsable(side)) << side;
}

TEST_F(TerrainHeights, AFailedReloadLeavesAnEmptyTerrain)
{
    CTerrainSceneNode* node = Scene.addTerrain();
    ASSERT_TRUE(Scene.loadRaw(node, terrain::rawHeights8(33, [](s32, s32) { return 50; }), 8));
    // The count is per side: 32 quads in patches of 16 give 2, so 4 patches in all.
    EXPECT_EQ(node->getPatchCount(), 2);
    const std::string notAnImage = "not an image at all";
    // The file reads from the string's own memory and the false keeps it from freeing that memory,
    // so the string has to outlive the file.
    io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(notAnImage.data()),
                                                   static_cast<s32>(notAnImage.size()), "x.bmp", false);
    EXPECT_FALSE(node->loadHeightMap(file, video::SColor(0xFFFFFFFF), 0));
    file->drop();
    // A null file is refused as well, and the terrain stays empty.
    EXPECT_FALSE(node->loadHeightMap(nullptr, video::SColor(0xFFFFFFFF), 0));
    EXPECT_FALSE(node->loadHeightMapRAW(nullptr, 8, video::SColor(0xFFFFFFFF), 0));
    EXPECT_EQ(node->getMaterialCount(), 0u);
    EXPECT_EQ(node->getPatchCount(), 0);
    EXPECT_EQ(node->getHeight(1.0f, 1.0f), 0.0f);
    core::array<s32> levels;
    // An empty terrain has no patches, so the list of levels has no entries.
    EXPECT_EQ(node->getCurrentLODOfPatches(levels), 0);
}

} // namespace
