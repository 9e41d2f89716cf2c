/*
 * Checks which triangles a terrain's selector gathers and which of them its queries hand back. The
 * parameterised tests run on two builders of the same 33 x 33 height grid, so one set of expected
 * corners, computed by gridPoint, serves both. Triangles come patch by patch, patch (x, z) being
 * number 2 * x + z, and queries answer in whole patches, so tests take a full answer first and
 * compare later ones with slices of it. Triangles are gathered on construction and on
 * setTriangleData, so level changes have to come before one of these.
 */
#include "GridTerrain.h"
#include "TerrainFixtures.h"
#include "engine/scene/collision/SelectorQueries.h"

#include "scene/terrain/CTerrainTriangleSelector.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vuz;
using test::GridTerrain;
using test::Triangles;

namespace {

// The selector is reference counted, so the smart pointer has to give up its reference with drop()
// instead of deleting the object.
struct DropTerrainSelector
{
    void operator()(scene::CTerrainTriangleSelector* s) const { s->drop(); }
};
typedef std::unique_ptr<scene::CTerrainTriangleSelector, DropTerrainSelector> TerrainSelector;

// Room for every triangle of a 2 x 2 terrain of patch size 17 at level 0.
const size_t ALL_ROOM = 2100;
// 16 x 16 quads of two triangles each, the count for one patch at level 0. Four such patches make
// 2048, which is why ALL_ROOM is a little larger.
const s32 PATCH_TRIANGLES = 512;
// Grid vertex (row x, column z) of the test terrains sits at OFFSET + (x, h, z).
const core::vector3df OFFSET(10, 0, 20);

// The returned pointer owns the reference that new created. LOD is a fixed level for every patch,
// or -1 to take each patch at the level it has at that moment.
TerrainSelector selectorOf(scene::ITerrainSceneNode* terrain, s32 LOD)
{
    return TerrainSelector(new scene::CTerrainTriangleSelector(terrain, LOD));
}

// Rows run along x and columns along z: gridPoint(16, 0) has x 26 and z 20, the corner where patch
// (1, 0) begins.
core::vector3df gridPoint(s32 x, s32 z)
{
    return OFFSET + core::vector3df(static_cast<f32>(x), GridTerrain::height(x, z), static_cast<f32>(z));
}

// The triangles of patch number p in an all-triangles answer of equal patches.
Triangles patchSlice(const Triangles& all, s32 p, s32 perPatch)
{
    // Patch 2 at 512 triangles a patch is the range 1024 up to, not including, 1536. The answer
    // must hold at least (p + 1) * perPatch triangles, and all patches before p must have the same
    // count.
    return Triangles(all.begin() + p * perPatch, all.begin() + (p + 1) * perPatch);
}

// A terrain of 2 x 2 patches of 17 vertices, MaxLOD 4, every patch at level
// 0, grid vertex (row x, column z) at gridPoint(x, z).
struct TerrainMaker
{
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the table.
    const char* name;
    // Returns a new terrain whose one reference passes to the caller.
    scene::ITerrainSceneNode* (*make)();
};

scene::ITerrainSceneNode* makeGridTerrain()
{
    return new GridTerrain(2, 17, OFFSET);
}

// The engine's terrain from 8-bit RAW samples of the same heights.
scene::ITerrainSceneNode* makeRawTerrain()
{
    auto* node = new scene::CTerrainSceneNode(nullptr, -1, 4, scene::ETPS_17, OFFSET, core::quaternion(),
                                              core::vector3df(1, 1, 1));
    // Two patches of 16 quads share their middle row, hence 2 * 16 + 1 = 33 samples a side. The
    // heights must be whole numbers that fit 8 bits, or this terrain would not match gridPoint.
    // The string owns the bytes and has to outlive the file reading them.
    const std::string samples = terrain::rawHeights8(33, &GridTerrain::height);
    io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(samples.data()),
                                                   static_cast<s32>(samples.size()), "heights.raw", false);
    // An ASSERT cannot stand here, since it returns without a value and this function has to
    // return the node.
    EXPECT_TRUE(node->loadHeightMapRAW(file, 8, video::SColor(0xFFFFFFFF), 0));
    file->drop();
    return node;
}

const TerrainMaker TERRAIN_MAKERS[] = {{"GridTerrain", &makeGridTerrain}, {"RawTerrain", &makeRawTerrain}};

// Each test gets a fresh terrain, so levels and positions changed by one do not reach the next.
// Selectors local to a test body are gone before TearDown drops the terrain.
class TerrainTriangleSelectorOn : public testing::TestWithParam<TerrainMaker>
{
protected:
    void TearDown() override { terrain->drop(); }

    scene::ITerrainSceneNode* terrain = GetParam().make();
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Terrains, TerrainTriangleSelectorOn, testing::ValuesIn(TERRAIN_MAKERS),
                         [](const testing::TestParamInfo<TerrainMaker>& info) { return info.param.name; });

TEST_P(TerrainTriangleSelectorOn, TakesEveryPatchAtTheLevelAsked)
{
    struct Case
    {
        s32 LOD;
        // Each level doubles the step and so quarters the count: level 2 has 4 x 4 quads a patch,
        // 32 triangles, and 128 over four patches.
        s32 total;
    };
    // Steps 1, 2, 4, 8 on patches of 16 quads a side; 4 and -2 are no level.
    const Case cases[] = {{0, 2048}, {1, 512}, {2, 128}, {3, 32}, {4, 0}, {-2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.LOD);
        TerrainSelector s = selectorOf(terrain, c.LOD);
        EXPECT_EQ(s->getTriangleCount(), c.total);
        // A size of 5000 is above the largest total, so it cuts nothing off and the count written
        // must equal the count gathered.
        const test::QueryResult r = test::allOf(*s, 5000, nullptr, ALL_ROOM);
        EXPECT_EQ(r.count, c.total);
        EXPECT_EQ(static_cast<s32>(r.written.size()), c.total);
    }
}

TEST_P(TerrainTriangleSelectorOn, CornersAreTheRenderBuffersPlacedVerticesInPatchOrder)
{
    struct Case
    {
        s32 LOD;
        s32 perPatch;
        // Grid vertices between neighbouring corners, 2 to the power of LOD. At level 3 a patch is
        // 2 x 2 quads, hence 8 triangles.
        s32 step;
    };
    const Case cases[] = {{0, PATCH_TRIANGLES, 1}, {3, 8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.LOD);
        TerrainSelector s = selectorOf(terrain, c.LOD);
        const Triangles all = test::allOf(*s, 5000, nullptr, ALL_ROOM).written;
        ASSERT_EQ(static_cast<s32>(all.size()), 4 * c.perPatch);
        // The first quad of patch (1, 0): rows from 16, columns from 0.
        const core::vector3df a = gridPoint(16 + c.step, 0), b = gridPoint(16, 0), d = gridPoint(16 + c.step, c.step);
        // Patch (1, 0) is third in order, after (0, 0) and (0, 1), so its triangles start at 2 *
        // perPatch. Corner order is compared too, which fixes the winding and the diagonal from b
        // to d.
        EXPECT_EQ(all[2 * c.perPatch], core::triangle3df(a, b, d));
        EXPECT_EQ(all[2 * c.perPatch + 1], core::triangle3df(d, b, gridPoint(16, c.step)));
    }
}

TEST_P(TerrainTriangleSelectorOn, CopiesWholePatchesOnlyAndLetsALaterSmallerOneFit)
{
    TerrainSelector s = selectorOf(terrain, 0);
    const Triangles all = test::allOf(*s, 5000, nullptr, ALL_ROOM).written;

    // 600 leaves 88 places after the first patch, too few for another 512, and no part of the
    // second patch is written.
    const test::QueryResult r = test::allOf(*s, 600, nullptr, ALL_ROOM);
    EXPECT_EQ(r.count, PATCH_TRIANGLES);
    EXPECT_EQ(r.written, patchSlice(all, 0, PATCH_TRIANGLES));

    // Levels 0, 0, 3, 3 taken as they are: 512 + 8 fit in 520, the second
    // patch is skipped and the third still goes in.
    terrain->setLODOfPatch(1, 0, 3);
    terrain->setLODOfPatch(1, 1, 3);
    // The rebuild must follow both level changes, as -1 reads the patches' levels when it gathers.
    s->setTriangleData(terrain, -1);
    EXPECT_EQ(s->getTriangleCount(), 2 * PATCH_TRIANGLES + 16);
    const Triangles mixed = test::allOf(*s, 5000, nullptr, ALL_ROOM).written;
    const test::QueryResult fitted = test::allOf(*s, 520, nullptr, ALL_ROOM);
    // The fourth patch would need 528 places, so it stays out as well.
    EXPECT_EQ(fitted.count, 520);
    Triangles expected = patchSlice(mixed, 0, PATCH_TRIANGLES);
    expected.insert(expected.end(), mixed.begin() + 2 * PATCH_TRIANGLES, mixed.begin() + 2 * PATCH_TRIANGLES + 8);
    EXPECT_EQ(fitted.written, expected);

    for (s32 size : {0, -5}) {
        const test::QueryResult none = test::allOf(*s, size, nullptr, ALL_ROOM);
        EXPECT_EQ(none.count, 0);
        EXPECT_TRUE(none.written.empty());
    }
}

TEST_P(TerrainTriangleSelectorOn, CurrentLevelsLeaveHiddenPatchesOut)
{
    // Level -1 on a patch marks it hidden, while -1 passed to the selector asks for current
    // levels.
    terrain->setLODOfPatch(0, 1, -1);
    TerrainSelector s = selectorOf(terrain, -1);
    EXPECT_EQ(s->getTriangleCount(), 3 * PATCH_TRIANGLES);

    // A fixed level takes hidden patches too.
    s->setTriangleData(terrain, 0);
    EXPECT_EQ(s->getTriangleCount(), 4 * PATCH_TRIANGLES);
}

TEST_P(TerrainTriangleSelectorOn, BoxAndLineQueriesKeepThePatchesTheyMeet)
{
    TerrainSelector s = selectorOf(terrain, 0);
    const Triangles all = test::allOf(*s, 5000, nullptr, ALL_ROOM).written;

    // Patch (1, 0) spans x 26..42 and z 20..36; patch (0, 1) x 10..26, z 36..52.
    const test::QueryResult box =
        test::inBox(*s, 5000, core::aabbox3df(30, -1, 24, 34, 5, 28), nullptr, ALL_ROOM);
    EXPECT_EQ(box.count, PATCH_TRIANGLES);
    // The box covers only a few quads, yet the whole patch comes back: the test is against the
    // patch's bounds, not single triangles.
    EXPECT_EQ(box.written, patchSlice(all, 2, PATCH_TRIANGLES));

    struct Case
    {
        const char* name;
        core::line3df line;
        Triangles expected;
    };
    // The last line takes the same path as the first but stops at height 5, so it shows that the
    // line ends at its end point and is not extended to the ground.
    const Case cases[] = {
        {"down through patch (0, 1)", core::line3df(18, 10, 44, 18, -10, 44), patchSlice(all, 1, PATCH_TRIANGLES)},
        {"beside the terrain", core::line3df(0, 10, 30, 0, -10, 30), Triangles()},
        {"above the terrain", core::line3df(18, 10, 44, 18, 5, 44), Triangles()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::QueryResult r = test::onLine(*s, 5000, c.line, nullptr, ALL_ROOM);
        EXPECT_EQ(r.count, static_cast<s32>(c.expected.size()));
        EXPECT_EQ(r.written, c.expected);
    }
}

TEST_P(TerrainTriangleSelectorOn, AppliesTheGivenTransformButNotTheNodes)
{
    TerrainSelector s = selectorOf(terrain, 3);
    const Triangles plain = test::allOf(*s, 5000, nullptr, ALL_ROOM).written;

    // A snapshot of placed vertices: neither the node's transformation nor a
    // later move is any part of them.
    terrain->setPosition(core::vector3df(500, 0, 0));
    // Brings the node's absolute transformation up to date, so that the move would show if the
    // queries used it.
    terrain->updateAbsolutePosition(false);
    core::matrix4 up;
    up.setTranslation(core::vector3df(0, 10, 0));
    const Triangles raised = test::allOf(*s, 5000, &up, ALL_ROOM).written;

    ASSERT_EQ(raised.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        const core::vector3df lift(0, 10, 0);
        EXPECT_EQ(raised[i], core::triangle3df(plain[i].pointA + lift, plain[i].pointB + lift, plain[i].pointC + lift));
    }
    // The query box is not transformed: only the untransformed patch boxes count.
    EXPECT_EQ(test::inBox(*s, 5000, core::aabbox3df(30, -1, 24, 34, 5, 28), &up, ALL_ROOM).count, 8);
}

TEST_P(TerrainTriangleSelectorOn, RebuildingReplacesTheTrianglesAndLeavesTheNodeUnheld)
{
    TerrainSelector s = selectorOf(terrain, 0);
    // Still the creator's single reference: the selector does not grab the node.
    EXPECT_EQ(terrain->getReferenceCount(), 1);
    const Triangles first = test::allOf(*s, 5000, nullptr, ALL_ROOM).written;

    // Rebuilding twice would show triangles piling up, and the line query below would show patch
    // bounds left out of step with them.
    s->setTriangleData(terrain, 0);
    s->setTriangleData(terrain, 0);
    EXPECT_EQ(s->getTriangleCount(), 4 * PATCH_TRIANGLES);
    EXPECT_EQ(test::allOf(*s, 5000, nullptr, ALL_ROOM).written, first);
    EXPECT_EQ(test::onLine(*s, 5000, core::line3df(18, 10, 44, 18, -10, 44), nullptr, ALL_ROOM).written,
              patchSlice(first, 1, PATCH_TRIANGLES));
}

TEST(TerrainTriangleSelector, ATerrainWithoutPatchesGivesAnEmptySelector)
{
    // Zero patches a side. It can live on the stack because the selector takes no reference to it.
    GridTerrain flatPoint(0, 17, OFFSET);
    terrain::TerrainScene scene;
    scene::CTerrainSceneNode* unloaded = scene.addTerrain();
    for (scene::ITerrainSceneNode* node : {static_cast<scene::ITerrainSceneNode*>(&flatPoint),
                                           static_cast<scene::ITerrainSceneNode*>(unloaded),
                                           static_cast<scene::ITerrainSceneNode*>(nullptr)}) {
        TerrainSelector s = selectorOf(node, 0);
        EXPECT_EQ(s->getTriangleCount(), 0);
        EXPECT_EQ(test::allOf(*s, 10).count, 0);
        EXPECT_EQ(test::inBox(*s, 10, core::aabbox3df(-1e6f, -1e6f, -1e6f, 1e6f, 1e6f, 1e6f)).count, 0);
        EXPECT_TRUE(test::onLine(*s, 10, core::line3df(0, 10, 0, 0, -10, 0)).written.empty());
    }
}

TEST(TerrainTriangleSelector, TheSceneManagerHandsTheCallerTheSelectorsOneReference)
{
    terrain::TerrainScene scene;
    scene::CTerrainSceneNode* node = scene.addTerrain(4, scene::ETPS_17, OFFSET);
    ASSERT_TRUE(scene.loadRaw(node, terrain::rawHeights8(33, &GridTerrain::height), 8));
    scene::ITriangleSelector* s = scene.Manager->createTerrainTriangleSelector(node, 3);
    ASSERT_NE(s, nullptr);
    // The manager keeps no reference of its own, so the drop() below is the caller's to make and
    // releases the selector.
    EXPECT_EQ(s->getReferenceCount(), 1);
    EXPECT_EQ(s->getTriangleCount(), 32);
    s->drop();
}

TEST(TerrainTriangleSelector, IndicesPastTheVerticesOrTheListAreNotRead)
{
    // Spoils the first triangle of every patch and claims more indices than its list holds.
    class OverclaimingTerrain : public GridTerrain
    {
    public:
        OverclaimingTerrain() : GridTerrain(2, 17, OFFSET) {}
        s32 getIndicesForPatch(core::array<u32>& indices, s32 patchX, s32 patchZ, s32 LOD) override
        {
            if (GridTerrain::getIndicesForPatch(indices, patchX, patchZ, LOD) < 0)
                return -1;
            // The grid's vertices are numbered 0 to 1088, so 1089 is the first index past them.
            indices[1] = 33 * 33;
            return static_cast<s32>(indices.size()) + 100;
        }
    };
    OverclaimingTerrain* terrain = new OverclaimingTerrain();
    TerrainSelector s = selectorOf(terrain, 0);
    // 17 * 17 * 6 entries a list: 578 triangles, the spoilt one dropped.
    EXPECT_EQ(s->getTriangleCount(), 4 * 577);
    // 4 * 577 is 2308, more than ALL_ROOM, hence the larger room.
    const Triangles all = test::allOf(*s, 5000, nullptr, 2400).written;
    ASSERT_EQ(all.size(), 4u * 577u);
    // With the spoilt triangle dropped, the second half of the first quad moves up to the front.
    EXPECT_EQ(all[0], core::triangle3df(gridPoint(1, 1), gridPoint(0, 0), gridPoint(0, 1)));
    terrain->drop();
}
