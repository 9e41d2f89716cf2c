// Curved patches of level files, tessellated at the level the reader uses
// (8 steps a side) into the lightmapped mesh.

#include "BspLevelLoading.h"

#include "RecordingLogger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::scene;
using core::vector3df;

const u32 SIDE = 9; // vertices along a sub-patch's side at level 8
const u32 SUB_PATCH_VERTICES = SIDE * SIDE;
const u32 SUB_PATCH_INDICES = 6 * 8 * 8;

// One plain texture and one patch face over the grid; more faces may follow.
test::BspLevel patchLevel(int width, int height, const std::vector<test::BspVertex>& grid, int lightmap = -1)
{
    test::BspLevel level;
    level.textures = {test::BSP_PLAIN_TEXTURE};
    level.vertices = grid;
    if (lightmap >= 0)
        level.lightmaps = {test::halfDarkLightmap()};
    test::BspFace face;
    face.texture = 0;
    face.type = test::BSP_PATCH;
    face.vertexCount = static_cast<int32_t>(grid.size());
    face.lightmap = lightmap;
    face.width = width;
    face.height = height;
    level.faces.push_back(face);
    return level;
}

test::BspLevel flatPatchLevel(int width, int height) { return patchLevel(width, height, test::bspFlatGrid(width, height)); }

class BspPatch : public ::testing::Test
{
protected:
    // The only buffer of mesh 0, or null.
    test::BspBuffer* onlyBuffer(IBspLevelMesh* level)
    {
        EXPECT_EQ(test::BspLevelLoading::bufferCount(level, 0), 1u);
        return test::BspLevelLoading::buffer(level, 0, 0);
    }

    test::BspLevelLoading Loading;
};

TEST_F(BspPatch, ThreeByThreeGivesEightyOneVerticesAndTwoTrianglesPerQuad)
{
    test::Ref<CBspLevelMesh> level = Loading.load(flatPatchLevel(3, 3));
    ASSERT_NE(level, nullptr);
    test::BspBuffer* patch = onlyBuffer(level.get());
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->Vertices.size(), 81u);
    ASSERT_EQ(patch->Indices.size(), 384u);
    const u16 first[6] = {0, 9, 10, 0, 10, 1};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(patch->Indices[i], first[i]) << "index " << i;
    // Quads run across the sub-patch's columns first: the second starts a row of vertices on.
    EXPECT_EQ(patch->Indices[6], 9);
    EXPECT_EQ(patch->Indices[6 * 8], 1);
    // The last quad's second triangle.
    EXPECT_EQ(patch->Indices[383], 80 - 9);
}

TEST_F(BspPatch, SubPatchesShareBorderRowsAndColumnsAndOddOnesOutAreIgnored)
{
    const struct
    {
        int width, height;
        u32 subPatches;
    } cases[] = {
        {3, 3, 1}, {5, 3, 2}, {3, 5, 2}, {5, 5, 4}, {4, 3, 1}, {3, 4, 1}, {4, 4, 1}, {7, 3, 3}, {6, 5, 4},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height);
        test::Ref<CBspLevelMesh> level = Loading.load(flatPatchLevel(c.width, c.height));
        ASSERT_NE(level, nullptr) << what;
        test::BspBuffer* patch = onlyBuffer(level.get());
        ASSERT_NE(patch, nullptr) << what;
        EXPECT_EQ(patch->Vertices.size(), c.subPatches * SUB_PATCH_VERTICES) << what;
        ASSERT_EQ(patch->Indices.size(), c.subPatches * SUB_PATCH_INDICES) << what;
        // Each sub-patch indexes its own vertices, from where the last ended.
        for (u32 s = 0; s < c.subPatches; ++s)
            EXPECT_EQ(patch->Indices[s * SUB_PATCH_INDICES], s * SUB_PATCH_VERTICES) << what << " sub-patch " << s;
    }
}

TEST_F(BspPatch, TheSecondSubPatchOfAFiveByThreeStartsOnTheSharedColumn)
{
    test::Ref<CBspLevelMesh> level = Loading.load(flatPatchLevel(5, 3));
    ASSERT_NE(level, nullptr);
    test::BspBuffer* patch = onlyBuffer(level.get());
    ASSERT_NE(patch, nullptr);
    ASSERT_EQ(patch->Vertices.size(), 162u);
    // Grid column 2 (file x = 4) ends the first sub-patch and begins the second.
    EXPECT_EQ(patch->Vertices[8].Pos, vector3df(4, 0, 0));
    EXPECT_EQ(patch->Vertices[81].Pos, vector3df(4, 0, 0));
    EXPECT_EQ(patch->Vertices[81 + 8].Pos, vector3df(8, 0, 0));
}

TEST_F(BspPatch, CornersAreTheControlPointsWithTheFilesYAndZSwapped)
{
    test::Ref<CBspLevelMesh> level = Loading.load(flatPatchLevel(3, 3));
    ASSERT_NE(level, nullptr);
    test::BspBuffer* patch = onlyBuffer(level.get());
    ASSERT_NE(patch, nullptr);
    ASSERT_EQ(patch->Vertices.size(), 81u);
    // Vertex i x 9 + j: i steps along the grid's rows, j along its columns.
    const struct
    {
        u32 vertex;
        vector3df position;
        core::vector2df st;
    } corners[] = {
        {0, {0, 0, 0}, {0, 0}},
        {8, {4, 0, 0}, {1, 0}},
        {72, {0, 4, 0}, {0, 1}},
        {80, {4, 4, 0}, {1, 1}},
        {40, {2, 2, 0}, {0.5f, 0.5f}},
    };
    for (const auto& c : corners) {
        EXPECT_EQ(patch->Vertices[c.vertex].Pos, c.position) << "vertex " << c.vertex;
        EXPECT_EQ(patch->Vertices[c.vertex].TCoords, c.st) << "vertex " << c.vertex;
    }
}

TEST_F(BspPatch, PositionsRoundToWholeUnitsHalvesUpward)
{
    const struct
    {
        float x;
        float expected;
    } cases[] = {{0.5f, 1.0f}, {-0.5f, 0.0f}, {0.49f, 0.0f}, {2.5f, 3.0f}, {-2.5f, -2.0f}, {-2.51f, -3.0f}};
    for (const auto& c : cases) {
        std::vector<test::BspVertex> grid = test::bspFlatGrid(3, 3);
        grid[0].position[0] = c.x;
        test::Ref<CBspLevelMesh> level = Loading.load(patchLevel(3, 3, grid));
        ASSERT_NE(level, nullptr);
        test::BspBuffer* patch = onlyBuffer(level.get());
        ASSERT_NE(patch, nullptr);
        EXPECT_EQ(patch->Vertices[0].Pos.X, c.expected) << "x " << c.x;
    }
}

TEST_F(BspPatch, ARaisedMiddleRowCurvesTheSurfaceQuadratically)
{
    std::vector<test::BspVertex> grid = test::bspFlatGrid(3, 3);
    // The middle row lifted 8 along the file's y, the engine's z.
    for (int col = 0; col < 3; ++col)
        grid[3 + col].position[1] = 8;
    test::Ref<CBspLevelMesh> level = Loading.load(patchLevel(3, 3, grid));
    ASSERT_NE(level, nullptr);
    test::BspBuffer* patch = onlyBuffer(level.get());
    ASSERT_NE(patch, nullptr);
    // Height at row parameter t: 8 x 2t(1 - t), rounded to whole units.
    const struct
    {
        u32 step; // t = step / 8
        f32 height;
    } rows[] = {{0, 0}, {1, 2}, {2, 3}, {4, 4}, {6, 3}, {8, 0}};
    for (const auto& r : rows)
        for (u32 j : {0u, 4u, 8u})
            EXPECT_EQ(patch->Vertices[r.step * SIDE + j].Pos.Z, r.height) << "row step " << r.step << " column " << j;
    // The grid's own y stays along the rows.
    EXPECT_EQ(patch->Vertices[4 * SIDE].Pos.Y, 2.0f);
}

TEST_F(BspPatch, NormalsAreUnitLengthAlongTheEnginesAxes)
{
    std::vector<test::BspVertex> grid = test::bspFlatGrid(3, 3);
    for (test::BspVertex& v : grid)
        v.normal = {{0, 0, 3}};
    test::Ref<CBspLevelMesh> level = Loading.load(patchLevel(3, 3, grid));
    ASSERT_NE(level, nullptr);
    test::BspBuffer* patch = onlyBuffer(level.get());
    ASSERT_NE(patch, nullptr);
    for (u32 i : {0u, 40u, 80u})
        EXPECT_EQ(patch->Vertices[i].Normal, vector3df(0, 1, 0)) << "vertex " << i;
}

TEST_F(BspPatch, VertexColoursCountFourTimesUnlessTextureAndLightmapColourTheSurface)
{
    std::vector<test::BspVertex> grid = test::bspFlatGrid(3, 3);
    for (test::BspVertex& v : grid)
        v.color = {{64, 0, 16, 255}};
    const struct
    {
        int lightmap;
        video::SColor expected; // (alpha, red, green, blue)
    } cases[] = {
        {-1, video::SColor(255, 255, 0, 64)},
        {0, video::SColor(255, 255, 255, 255)},
    };
    for (const auto& c : cases) {
        test::Ref<CBspLevelMesh> level = Loading.load(patchLevel(3, 3, grid, c.lightmap));
        ASSERT_NE(level, nullptr);
        test::BspBuffer* patch = onlyBuffer(level.get());
        ASSERT_NE(patch, nullptr);
        // The corners, whose colours are their control points' unblended.
        for (u32 i : {0u, 80u})
            EXPECT_EQ(patch->Vertices[i].Color.color, c.expected.color) << "lightmap " << c.lightmap << " vertex " << i;
    }
}

TEST_F(BspPatch, PatchesJoinTheirBufferAfterEarlierFaces)
{
    test::BspLevel level = flatPatchLevel(3, 3);
    // A triangle of the same texture first, over three more vertices.
    level.meshVertices = {0, 1, 2};
    level.vertices.push_back(test::bspVertex(0, 5, 0));
    level.vertices.push_back(test::bspVertex(1, 5, 0));
    level.vertices.push_back(test::bspVertex(0, 5, 1));
    test::BspFace triangle = test::bspTriangle(0, -1, 9);
    level.faces.insert(level.faces.begin(), triangle);
    test::Ref<CBspLevelMesh> mesh = Loading.load(level);
    ASSERT_NE(mesh, nullptr);
    test::BspBuffer* buffer = onlyBuffer(mesh.get());
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Vertices.size(), 3u + 81u);
    ASSERT_EQ(buffer->Indices.size(), 3u + 384u);
    EXPECT_EQ(buffer->Indices[3], 3) << "the patch's first vertex follows the triangle's";
    EXPECT_EQ(buffer->Indices[4], 3 + 9);
}

// Patches the tessellator cannot take are skipped; the level still loads.
TEST_F(BspPatch, PatchesUnderThreeByThreeOrPastTheVertexLumpAreSkipped)
{
    const struct
    {
        const char* what;
        int width, height, firstVertex;
    } cases[] = {
        {"2 x 3", 2, 3, 0},
        {"3 x 2", 3, 2, 0},
        {"1 x 1", 1, 1, 0},
        {"0 x 0", 0, 0, 0},
        {"-3 x -3", -3, -3, 0},
        {"-1 x 3", -1, 3, 0},
        {"one vertex in", 3, 3, 1},
        {"3 x 4 over nine vertices", 3, 4, 0},
        {"negative first vertex", 3, 3, -1},
        {"huge", 0x7FFFFFFF, 0x7FFFFFFF, 0},
        {"huge width", 0x7FFFFFFF, 3, 0},
    };
    for (const auto& c : cases) {
        test::BspLevel level = flatPatchLevel(3, 3);
        level.faces[0].width = c.width;
        level.faces[0].height = c.height;
        level.faces[0].firstVertex = c.firstVertex;
        test::Ref<CBspLevelMesh> mesh = Loading.load(level);
        ASSERT_NE(mesh, nullptr) << c.what;
        EXPECT_EQ(test::BspLevelLoading::bufferCount(mesh.get(), 0), 0u) << c.what;
    }
}

// Indices are 16 bits wide: a face that would take its buffer past 65536
// vertices starts another buffer of the same material, in mesh 0 as in
// mesh 1, and every index stays on a vertex of its buffer.
TEST_F(BspPatch, AFacePastSixteenBitIndicesStartsAnotherBuffer)
{
    const u32 fitting = 65536 / SUB_PATCH_VERTICES; // 809 patches: 65529 vertices
    for (const char* texture : {test::BSP_PLAIN_TEXTURE, test::BSP_SCRIPTED_TEXTURE}) {
        SCOPED_TRACE(texture);
        test::BspLevel level = flatPatchLevel(3, 3);
        level.textures = {texture};
        // One patch more than fit, then faces of eight and seven vertices.
        for (u32 i = 1; i <= fitting; ++i)
            level.faces.push_back(level.faces[0]);
        for (int i = 0; i < 8; ++i)
            level.vertices.push_back(test::bspVertex(static_cast<float>(i), 9, 9));
        level.meshVertices = {0, 1, 2};
        test::BspFace eight = test::bspTriangle(0, -1, 9);
        eight.vertexCount = 8;
        test::BspFace seven = eight;
        seven.vertexCount = 7;
        level.faces.push_back(eight);
        level.faces.push_back(seven);

        test::AttachedLogger log;
        test::Ref<CBspLevelMesh> mesh = Loading.load(level);
        ASSERT_NE(mesh, nullptr);
        const s32 target = texture == test::BSP_PLAIN_TEXTURE ? 0 : 1;
        ASSERT_EQ(test::BspLevelLoading::bufferCount(mesh.get(), target), 2u);
        test::BspBuffer* full = test::BspLevelLoading::buffer(mesh.get(), target, 0);
        test::BspBuffer* next = test::BspLevelLoading::buffer(mesh.get(), target, 1);
        EXPECT_EQ(full->Vertices.size(), 65529u);
        EXPECT_EQ(full->Indices.size(), fitting * SUB_PATCH_INDICES);
        EXPECT_EQ(next->Vertices.size(), 81u + 8u + 7u);
        EXPECT_EQ(next->Indices.size(), SUB_PATCH_INDICES + 3 + 3);
        EXPECT_TRUE(next->Material == full->Material);
        for (test::BspBuffer* buffer : {full, next}) {
            u32 highest = 0;
            for (u32 i = 0; i < buffer->Indices.size(); ++i)
                highest = std::max<u32>(highest, buffer->Indices[i]);
            EXPECT_LT(highest, buffer->Vertices.size());
        }
        EXPECT_EQ(next->Indices[next->Indices.size() - 1], 81 + 8 + 2);
        for (const auto& line : log.lines())
            EXPECT_NE(line.level, ELL_WARNING) << line.text;
    }
}

// A patch no buffer can hold is left out, and the level says so once.
TEST_F(BspPatch, APatchPastAnyBufferIsLeftOutAndSaidSo)
{
    const struct
    {
        int height; // control rows, three columns
        u32 vertices;
    } cases[] = {
        {2 * 809 + 1, 809 * SUB_PATCH_VERTICES},
        {2 * 810 + 1, 0},
    };
    for (const auto& c : cases) {
        test::AttachedLogger log;
        test::Ref<CBspLevelMesh> level = Loading.load(flatPatchLevel(3, c.height));
        ASSERT_NE(level, nullptr) << c.height;
        test::BspBuffer* patch = test::BspLevelLoading::buffer(level.get(), 0, 0);
        EXPECT_EQ(patch ? patch->Vertices.size() : 0u, c.vertices) << c.height;
        u32 warnings = 0;
        for (const auto& line : log.lines()) {
            if (line.level != ELL_WARNING)
                continue;
            ++warnings;
            EXPECT_EQ(line.text, "Skipped level faces: 0 leaving their lumps, 1 past 65536 vertices, 0 past what the "
                                 "file's size allows");
            EXPECT_EQ(line.hint, "maps/test.bsp");
        }
        EXPECT_EQ(warnings, c.vertices ? 0u : 1u) << c.height;
    }
}

// Sub-patches append to one working buffer: room made once for the whole
// patch is kept, not cut back to each sub-patch's exact size.
TEST(BspBezier, SubPatchesAppendWithinTheRoomMade)
{
    CBspLevelMesh::SBezier bezier;
    bezier.Patch = new test::BspBuffer();
    bezier.Patch->Vertices.reallocate(3 * SUB_PATCH_VERTICES);
    bezier.Patch->Indices.reallocate(3 * SUB_PATCH_INDICES);
    const video::S3DVertex2TCoords* vertices = bezier.Patch->Vertices.const_pointer();
    const u16* indices = bezier.Patch->Indices.const_pointer();
    for (u32 i = 1; i <= 3; ++i) {
        bezier.tesselate(8);
        EXPECT_EQ(bezier.Patch->Vertices.size(), i * SUB_PATCH_VERTICES);
        EXPECT_EQ(bezier.Patch->Indices.size(), i * SUB_PATCH_INDICES);
        EXPECT_EQ(bezier.Patch->Vertices.const_pointer(), vertices) << "sub-patch " << i;
        EXPECT_EQ(bezier.Patch->Indices.const_pointer(), indices) << "sub-patch " << i;
    }
    EXPECT_EQ(bezier.Patch->Indices[SUB_PATCH_INDICES * 2 + 1], 2 * SUB_PATCH_VERTICES + SIDE);
    bezier.Patch->drop();
}

} // namespace
