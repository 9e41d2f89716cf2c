/*
 * Tests a triangle selector that sorts a mesh's triangles into an octree and answers box and line
 * queries from it. build makes a mesh, constructs the selector while a logger is attached and
 * hands back an owning pointer, along with the logged line from which the node count is read. The
 * queries then go through inBox and onLine, which report both the returned count and the triangles
 * written. Expected lists are in pre-order, parent before children, and within a node in input
 * order. The later tests add scene node placement, including one that cannot be inverted, and
 * non-finite positions.
 */
#include "RecordingLogger.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/scene/collision/SelectorQueries.h"
#include "engine/scene/meshes/InMemoryMeshes.h"

#include "scene/octree/COctTreeTriangleSelector.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace vuz;
using test::Triangles;
using test::tri;

namespace {

// Lets unique_ptr give up its reference through drop() where it would otherwise use delete.
struct Dropper
{
    void operator()(scene::COctTreeTriangleSelector* s) const { s->drop(); }
};
typedef std::unique_ptr<scene::COctTreeTriangleSelector, Dropper> OctTree;

// Gives each triangle three vertices of its own, in input order, so results can be compared with
// the input list. The caller owns the returned mesh and has to drop it.
scene::SMesh* meshOf(const Triangles& triangles)
{
    test::Positions p;
    for (const core::triangle3df& t : triangles) {
        p.push_back(t.pointA);
        p.push_back(t.pointB);
        p.push_back(t.pointC);
    }
    return test::makeMesh(
        {test::makeMeshBuffer<video::S3DVertex>(p, test::listIndices(static_cast<u32>(triangles.size())))});
}

// The selector and the line it logged on construction ("" when none).
OctTree build(const Triangles& triangles, s32 minimal, scene::ISceneNode* node = nullptr,
              std::string* message = nullptr)
{
    // Has to exist before the selector is constructed, because the line is logged during
    // construction.
    test::AttachedLogger log;
    scene::SMesh* mesh = meshOf(triangles);
    OctTree tree(new scene::COctTreeTriangleSelector(mesh, node, minimal));
    // Gives up this function's own reference; the tree is queried later without it.
    mesh->drop();
    if (message) {
        // Clearing first makes a build that logs nothing return an empty string and not the
        // caller's old text.
        message->clear();
        for (const test::RecordingLogger::Line& line : log.lines()) {
            if (line.text.find("OctTreeTriangleSelector") != std::string::npos)
                *message = line.text;
        }
    }
    return tree;
}

// Cuts the message down to its part in brackets, the one that is compared exactly. A message
// without a bracket comes back whole, so a failed comparison shows it.
std::string nodesAndPolys(const std::string& message)
{
    const size_t open = message.find('(');
    return open == std::string::npos ? message : message.substr(open);
}

// One small triangle inside the octant of the minimum corner, one inside
// that of the maximum corner: a root box (0,0,0)-(10,10,10).
const core::triangle3df LOW = tri(0, 0, 0, 1, 0, 0, 0, 0, 1);
// The middle planes lie at 5 on every axis. LOW stays at or below 1 and HIGH at or above 9, so
// each fits a single octant.
const core::triangle3df HIGH = tri(10, 10, 10, 9, 10, 10, 10, 9, 10);
// Across every middle plane of that box.
const core::triangle3df ACROSS = tri(0, 0, 0, 10, 10, 10, 0, 10, 0);
const core::triangle3df ACROSS2 = tri(10, 0, 0, 0, 10, 10, 10, 10, 0);

TEST(OctTreeTriangleSelectorBuild, LogsTheNodesItBuilt)
{
    // Here the minimum counts triangles, and a node splits when it holds more. Three triangles at
    // 3 stay in one node; LOW and HIGH at 1 give a root and two children. Exceeding the minimum is
    // not enough when no triangle fits an octant, or when all corners coincide at (3, 3, 3) and
    // the box has no extent: both cases stay at one node.
    const struct
    {
        const char* name;
        Triangles triangles;
        s32 minimal;
        const char* expected;
    } cases[] = {
        {"minimum equal to the count", {LOW, HIGH, ACROSS}, 3, "(1 nodes, 3 polys)"},
        {"minimum above the count", {LOW, HIGH}, 50, "(1 nodes, 2 polys)"},
        {"two octants, minimum 1", {LOW, HIGH}, 1, "(3 nodes, 2 polys)"},
        {"everything across the middle", {ACROSS, ACROSS2}, 1, "(1 nodes, 2 polys)"},
        {"an empty box", {tri(3, 3, 3, 3, 3, 3, 3, 3, 3), tri(3, 3, 3, 3, 3, 3, 3, 3, 3)}, 0, "(1 nodes, 2 polys)"},
        {"straddlers stay, the rest go down", {ACROSS, LOW, HIGH}, 1, "(3 nodes, 3 polys)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        OctTree tree = build(c.triangles, c.minimal, nullptr, &message);
        EXPECT_EQ(0u, message.find("Needed ")) << message;
        EXPECT_EQ(c.expected, nodesAndPolys(message));
        EXPECT_EQ(static_cast<s32>(c.triangles.size()), tree->getTriangleCount());
    }

    // A start value other than the expected one proves that build cleared it and that an empty
    // mesh logs no line.
    std::string message = "unset";
    OctTree empty = build({}, 1, nullptr, &message);
    EXPECT_EQ("", message);
    EXPECT_EQ(0, test::inBox(*empty, 8, core::aabbox3df(-1e9f, -1e9f, -1e9f, 1e9f, 1e9f, 1e9f)).count);
    EXPECT_EQ(0, test::onLine(*empty, 8, core::line3df(0, 0, 0, 1, 1, 1)).count);
}

// Together with the overload for lines, this lets expectEach pick the right query from the type of
// the shape.
test::QueryResult answer(const scene::ITriangleSelector& s, s32 arraySize, const core::aabbox3df& box)
{
    return test::inBox(s, arraySize, box);
}

test::QueryResult answer(const scene::ITriangleSelector& s, s32 arraySize, const core::line3df& line)
{
    return test::onLine(s, arraySize, line);
}

// A box or a line asked of a selector, and what it must write.
template <class Shape>
struct QueryCase
{
    const char* name;
    // Held by reference, so the tree has to outlive the list of cases.
    const scene::COctTreeTriangleSelector& selector;
    Shape shape;
    s32 arraySize;
    Triangles expected;
};

// Callers name Shape explicitly, since it cannot be deduced from a braced list.
template <class Shape>
void expectEach(const std::vector<QueryCase<Shape>>& cases)
{
    for (const QueryCase<Shape>& c : cases) {
        SCOPED_TRACE(c.name);
        const test::QueryResult r = answer(c.selector, c.arraySize, c.shape);
        EXPECT_EQ(static_cast<s32>(c.expected.size()), r.count);
        EXPECT_EQ(c.expected, r.written);
    }
}

TEST(OctTreeTriangleSelectorBox, ReturnsEveryTriangleOfTheNodesItMeets)
{
    // At a minimum of 3 all three triangles share the root, so a query that touches the root box
    // gets them all, near or far, until the array is full.
    OctTree single = build({LOW, HIGH, ACROSS}, 3);
    // At 1 the root keeps ACROSS, and LOW and HIGH each get a child. With room for one triangle
    // the root's uses it up and the children add nothing.
    OctTree split = build({ACROSS, LOW, HIGH}, 1);
    expectEach<core::aabbox3df>({
        {"touching the root on a face", *single, core::aabbox3df(10, 0, 0, 12, 10, 10), 64, {LOW, HIGH, ACROSS}},
        {"just off that face", *single, core::aabbox3df(10.01f, 0, 0, 12, 10, 10), 64, {}},
        {"far from most of a met node's triangles", *single, core::aabbox3df(9.9f, 9.9f, 9.9f, 11, 11, 11), 64,
         {LOW, HIGH, ACROSS}},
        {"cut to the array size", *single, core::aabbox3df(0, 0, 0, 1, 1, 1), 2, {LOW, HIGH}},
        {"negative array size", *single, core::aabbox3df(0, 0, 0, 1, 1, 1), -3, {}},
        {"root and the high octant", *split, core::aabbox3df(9.5f, 9.5f, 9.5f, 20, 20, 20), 64, {ACROSS, HIGH}},
        {"root and both octants, parent first", *split, core::aabbox3df(0, 0, 0, 10, 10, 10), 64,
         {ACROSS, LOW, HIGH}},
        {"room for the root only", *split, core::aabbox3df(0, 0, 0, 10, 10, 10), 1, {ACROSS}},
    });
}

TEST(OctTreeTriangleSelectorBox, TriangleOnAMiddlePlaneGoesToTheLowestOctant)
{
    // On the plane x = 1 between octants 0 and 4; another triangle in octant 1.
    const core::triangle3df onPlane = tri(1, 0, 0, 1, 0.5f, 0, 1, 0, 0.5f);
    // Y from 1.5 to 1.7 lies above the middle at 1, while X and Z stay below it.
    const core::triangle3df inOctant1 = tri(0.2f, 1.5f, 0.2f, 0.4f, 1.5f, 0.2f, 0.2f, 1.7f, 0.2f);
    // Spans 0 to 2 on every axis, which fixes the middle planes at 1 and keeps this triangle in
    // the root.
    const core::triangle3df big = tri(0, 0, 0, 2, 2, 0, 0, 0, 2);
    std::string message;
    // inOctant1 is passed before onPlane, so the result order reveals the octant. In octant 4,
    // onPlane would come out last; the node count would be 3 either way.
    OctTree tree = build({big, inOctant1, onPlane}, 1, nullptr, &message);
    EXPECT_EQ("(3 nodes, 3 polys)", nodesAndPolys(message));
    // Pre-order: the root, then octant 0 before octant 1.
    EXPECT_EQ((Triangles{big, onPlane, inOctant1}), test::inBox(*tree, 64, core::aabbox3df(0, 0, 0, 2, 2, 2)).written);
}

TEST(OctTreeTriangleSelectorPlacement, QueriesMeetTheTreeInTheNodeSpace)
{
    test::ProbeNode moved(nullptr, nullptr, core::vector3df(100, 0, 0));
    // Brings the absolute transformation up to date with the position given above, which the
    // queries depend on.
    moved.updateAbsolutePosition(false);
    // A singular placement is used as it is, not inverted.
    test::ProbeNode flat(nullptr, nullptr, core::vector3df(5, 0, 0));
    // A scale of 0 sends every point to the node's position (5, 0, 0), so the matrix has no
    // inverse.
    flat.setScale(core::vector3df(0, 0, 0));
    flat.updateAbsolutePosition(false);
    core::matrix4 doubled;
    doubled.setScale(core::vector3df(2, 2, 2));

    // The nodes are declared before the trees built on them and so outlive them.
    OctTree movedTree = build({LOW, HIGH}, 1, &moved);
    OctTree flatTree = build({LOW, HIGH}, 1, &flat);
    const core::triangle3df lowMoved = tri(100, 0, 0, 101, 0, 0, 100, 0, 1);
    // The extra matrix applies after the placement: X = 101 becomes 202, not 102.
    const core::triangle3df lowMovedDoubled = tri(200, 0, 0, 202, 0, 0, 200, 0, 2);
    const core::triangle3df squashed = tri(5, 0, 0, 5, 0, 0, 5, 0, 0);
    // Taken back by 100 in X this is the box from -1 to 1, which meets LOW. The box around the
    // origin becomes -101 to -99 in X and misses the tree.
    const core::aabbox3df aroundMoved(99, -1, -1, 101, 1, 1);
    const core::aabbox3df aroundOrigin(-1, -1, -1, 1, 1, 1);
    const core::aabbox3df far(1000, 1000, 1000, 1001, 1001, 1001);

    const struct
    {
        const char* name;
        const scene::COctTreeTriangleSelector& selector;
        core::aabbox3df box;
        const core::matrix4* transform;
        Triangles expected;
    } cases[] = {
        {"a box around the moved node", *movedTree, aroundMoved, nullptr, {lowMoved}},
        {"the transform moves results, not the box", *movedTree, aroundMoved, &doubled, {lowMovedDoubled}},
        {"the stored place is empty in the world", *movedTree, aroundOrigin, nullptr, {}},
        // (5, 0, 0) lies in the root box but in no octant.
        {"singular: any box becomes the node position", *flatTree, far, nullptr, {}},
        {"singular: a box in the low octant", *flatTree, aroundOrigin, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, test::inBox(c.selector, 64, c.box, c.transform).written);
    }

    // A single node around (5, 0, 0) answers any box and any line (its
    // triangles reach across that point on every axis).
    OctTree flatSingle = build({ACROSS, ACROSS2}, 5, &flat);
    // The same singular matrix places the results, so every corner of both triangles comes out at
    // (5, 0, 0).
    EXPECT_EQ((Triangles{squashed, squashed}), test::inBox(*flatSingle, 64, far).written);
    EXPECT_EQ((Triangles{squashed, squashed}),
              test::onLine(*flatSingle, 64, core::line3df(-500, 70, 3, 800, 900, 1000)).written);
}

TEST(OctTreeTriangleSelectorLine, ReturnsTheTrianglesOfTheNodesItCrosses)
{
    // The child boxes fit their triangles, so (5, 5, 5) is in the root box but in neither child.
    // The slanted segment reaches Y = 0 near X = Z = 0.95, inside LOW's box, and Z = 10 at (10,
    // 9.95, 10), inside HIGH's.
    OctTree split = build({LOW, HIGH}, 1);
    const core::triangle3df left = tri(0, 0, 0, 1, 0, 0, 0, 1, 0);
    const core::triangle3df middle = tri(4, 0, 0, 6, 0, 0, 5, 1, 0);
    const core::triangle3df upper = tri(4, 2, 0, 6, 2, 0, 5, 3, 0);
    // A minimum of 10 keeps all three in one node, so what is left out was skipped triangle by
    // triangle.
    OctTree flat = build({left, middle, upper}, 10);
    // The line's box has X = 5 throughout. left ends at X = 1 and is skipped, but it still uses up
    // room: with an array size of 2, left and middle are looked at and upper is not reached.
    const core::line3df through(5, -1, 0, 5, 4, 0);

    expectEach<core::line3df>({
        {"a point in the low octant", *split, core::line3df(0.5f, 0, 0.5f, 0.5f, 0, 0.5f), 64, {LOW}},
        {"a point on the high corner", *split, core::line3df(10, 10, 10, 10, 10, 10), 64, {HIGH}},
        {"a point in the root but no octant", *split, core::line3df(5, 5, 5, 5, 5, 5), 64, {}},
        {"a point outside", *split, core::line3df(20, 20, 20, 20, 20, 20), 64, {}},
        {"from the low octant to the high one", *split, core::line3df(0.5f, -0.5f, 0.5f, 10.5f, 10.5f, 10.5f), 64,
         {LOW, HIGH}},
        {"a segment passing beside the box", *split, core::line3df(-5, 5, 20, 5, -5, 20), 64, {}},
        {"triangles wholly beside the line box are skipped", *flat, through, 64, {middle, upper}},
        {"skipped triangles make no room", *flat, through, 2, {middle}},
    });
}

// Slots from the count onwards must still hold the marker. A negative count would turn into a huge
// start index and skip the loop, so the caller checks the count's range as well.
void writtenOnlyBelowTheCount(const test::QueryResult& r)
{
    for (size_t i = static_cast<size_t>(r.count); i < r.all.size(); ++i)
        EXPECT_TRUE(r.all[i] == test::marker()) << "slot " << i;
}

// Broken positions end the build and every query; nothing is written past
// the array.
TEST(OctTreeTriangleSelectorBadInput, NonFinitePositionsEndBuildAndQueries)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    // Besides NaN and infinity, the last case uses neighbouring floats: near 1e6 they are 0.0625
    // apart, so a middle between the two X values rounds to one of them and a child could be as
    // wide as its parent.
    const struct
    {
        const char* name;
        Triangles triangles;
    } cases[] = {
        {"NaN first", {tri(nan, 0, 0, 1, 1, 1, 0, 1, 0), LOW, HIGH, LOW, HIGH}},
        {"NaN later", {LOW, HIGH, tri(1, 1, 1, nan, nan, nan, 0, 0, 0), LOW, HIGH}},
        {"one infinite axis", {tri(inf, 0, 0, inf, 0, 1, inf, 1, 0), tri(inf, 0, 0, inf, 0, 1, inf, 1, 0), LOW}},
        {"both infinities", {tri(-inf, 0, 0, inf, 0, 0, 0, 1, 0), LOW, HIGH, LOW}},
        {"infinite everywhere", {tri(inf, inf, inf, inf, inf, inf, inf, inf, inf), tri(inf, inf, inf, -inf, -inf, -inf, 0, 0, 0)}},
        // Extents of an ulp or two at a large coordinate: halving gets nowhere.
        {"ulp-wide extents",
         {tri(1e6f, 0, 0, 1e6f + 0.0625f, 0, 0, 1e6f, 0, 0), tri(1e6f, 0, 0, 1e6f + 0.0625f, 0, 0, 1e6f, 0, 0),
          tri(1e6f, 0, 0, 1e6f, 0, 0, 1e6f + 0.0625f, 0, 0)}},
    };
    const core::aabbox3df everything(-inf, -inf, -inf, inf, inf, inf);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const s32 count = static_cast<s32>(c.triangles.size());
        // At a minimum of 0 a small triangle count cannot end the splitting, so something else has
        // to.
        OctTree tree = build(c.triangles, 0);
        // Triangles with broken positions are still counted, not dropped.
        EXPECT_EQ(count, tree->getTriangleCount());
        // The second size is smaller than every triangle count here, so the limit on writing is
        // tested too.
        for (s32 size : {count, 2}) {
            for (const test::QueryResult& r : {test::inBox(*tree, size, everything),
                                               test::onLine(*tree, size, core::line3df(-1, -1, -1, 2e6f, 11, 11)),
                                               test::onLine(*tree, size, core::line3df(nan, 0, 0, 1, nan, 1))}) {
                // Which triangles come back is left open for such input; the count must lie
                // between 0 and the array size.
                EXPECT_LE(0, r.count);
                EXPECT_LE(r.count, size);
                writtenOnlyBelowTheCount(r);
            }
        }
    }
}

} // namespace
