/*
 * Checks what triangle selectors hand back when asked for triangles. The copy tests build small
 * meshes in memory, make a selector over them, let the mesh go and compare the triangles that come
 * back. The query tests then vary the array size, the node and the transform over the three query
 * forms (all, in a box, along a line), which must agree because neither box nor line filters here.
 * The last tests cover a selector computed from a node's box and one that chains other selectors,
 * including the references it holds on them.
 */
#include "SelectorQueries.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/scene/meshes/InMemoryMeshes.h"

#include "scene/collision/CMetaTriangleSelector.h"
#include "scene/collision/CTriangleBBSelector.h"
#include "scene/collision/CTriangleSelector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vuz;
using test::Triangles;
using test::tri;

namespace {

// Corners 0 to 2 make FIRST and corners 3 to 5 make SECOND, so the index list 0 to 5 must give
// exactly {FIRST, SECOND} whatever kind of buffer holds the positions.
const test::Positions SIX = {core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0),
                             core::vector3df(2, 2, 2), core::vector3df(3, 2, 2), core::vector3df(2, 3, 2)};
const core::triangle3df FIRST = tri(0, 0, 0, 1, 0, 0, 0, 1, 0);
const core::triangle3df SECOND = tri(2, 2, 2, 3, 2, 2, 2, 3, 2);

// A fixed-vertex buffer that says it holds a strip.
class StripBuffer : public scene::CMeshBuffer<video::S3DVertex>
{
public:
    // Only the reported type differs from a plain buffer. Six indices read as a strip would give 6
    // - 2 = 4 triangles, read as a list 6 / 3 = 2, so the expected pair tells the two readings
    // apart.
    video::E_PRIMITIVE_TYPE getPrimitiveType() const override { return video::EPT_TRIANGLE_STRIP; }
};

// The new buffer carries the one reference from its creation, which passes on with the pointer;
// the cases give it to makeMesh and do not drop it themselves.
scene::IMeshBuffer* stripOverSix()
{
    StripBuffer* b = new StripBuffer();
    for (const core::vector3df& p : SIX) {
        video::S3DVertex v;
        v.Pos = p;
        b->Vertices.push_back(v);
    }
    for (u16 i : test::listIndices(2))
        b->Indices.push_back(i);
    return b;
}

// The mesh is a function rather than a pointer so that it is built only when its case runs;
// whoever calls it must drop the mesh.
struct MeshCase
{
    std::string name;
    std::function<scene::SMesh*()> mesh;
    Triangles expected;
};

TEST(TriangleSelectorCopy, ReadsEachBufferKindAsATriangleList)
{
    const MeshCase cases[] = {
        {"standard", [] { return test::makeMesh({test::makeMeshBuffer<video::S3DVertex>(SIX, test::listIndices(2))}); },
         {FIRST, SECOND}},
        {"two texture sets",
         [] { return test::makeMesh({test::makeMeshBuffer<video::S3DVertex2TCoords>(SIX, test::listIndices(2))}); },
         {FIRST, SECOND}},
        {"tangents",
         [] { return test::makeMesh({test::makeMeshBuffer<video::S3DVertexTangents>(SIX, test::listIndices(2))}); },
         {FIRST, SECOND}},
        {"component floats",
         [] { return test::makeMesh({test::ComponentArraysMeshBuffer::floats(SIX, test::listIndices(2))}); },
         {FIRST, SECOND}},
        {"component shorts: offset + value * scale",
         [] {
             // Scale and offset differ per axis, so a mixed-up axis shows. The lowest short gives
             // x = 10 - 32768 * 0.5 = -16374, zeros give the offset itself, and (2, 4, 8) gives
             // (10 + 1, 20 + 4, 30 + 16) = (11, 24, 46).
             return test::makeMesh({test::ComponentArraysMeshBuffer::shorts(
                 {-32768, -32768, -32768, 0, 0, 0, 2, 4, 8}, test::listIndices(1), core::vector3df(0.5f, 1.0f, 2.0f),
                 core::vector3df(10.0f, 20.0f, 30.0f))});
         },
         {tri(10.0f - 16384.0f, 20.0f - 32768.0f, 30.0f - 65536.0f, 10, 20, 30, 11, 24, 46)}},
        {"unreadable component positions add nothing, the other buffers do",
         [] {
             // The unreadable buffer comes first, so giving up at it would lose SECOND from the
             // buffer behind it.
             return test::makeMesh({test::ComponentArraysMeshBuffer::bytes(3, test::listIndices(1)),
                                    test::makeMeshBuffer<video::S3DVertex>(SIX, {3, 4, 5})});
         },
         {SECOND}},
        {"a strip is read as a list", [] { return test::makeMesh({stripOverSix()}); }, {FIRST, SECOND}},
        {"trailing indices are ignored",
         [] { return test::makeMesh({test::makeMeshBuffer<video::S3DVertex>(SIX, {0, 1, 2, 3, 4})}); },
         {FIRST}},
        {"a triangle indexing past the vertices is skipped",
         [] {
             // Six vertices make 5 the last valid index: 6 is the first one past them and 65535
             // the largest a u16 holds. One bad corner drops its whole triangle, and the good
             // triangle between the two bad ones must survive.
             return test::makeMesh({test::makeMeshBuffer<video::S3DVertex>(SIX, {0, 1, 6, 3, 4, 5, 65535, 0, 1})});
         },
         {SECOND}},
        {"buffers follow each other",
         [] {
             // The first buffer gives SECOND, so the expected order can come only from the order
             // of the buffers, not from the positions or the buffer kind.
             return test::makeMesh({test::makeMeshBuffer<video::S3DVertex>(SIX, {3, 4, 5}),
                                    test::ComponentArraysMeshBuffer::floats(SIX, {0, 1, 2})});
         },
         {SECOND, FIRST}},
        {"no indices", [] { return test::makeMesh({test::makeMeshBuffer<video::S3DVertex>(SIX, {})}); }, {}},
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene::SMesh* mesh = c.mesh();
        scene::CTriangleSelector selector(mesh, nullptr);
        // Dropped before the first query on purpose: from here on the selector has to answer from
        // its own copy of the triangles.
        mesh->drop();
        EXPECT_EQ(static_cast<s32>(c.expected.size()), selector.getTriangleCount());
        // 64 is more than any case expects, so the array size cuts nothing off and a surplus
        // triangle would show up.
        const test::QueryResult r = test::allOf(selector, 64);
        EXPECT_EQ(static_cast<s32>(c.expected.size()), r.count);
        EXPECT_EQ(c.expected, r.written);
    }
}

TEST(TriangleSelectorCopy, LaterMeshEditsAreNotSeen)
{
    scene::CMeshBuffer<video::S3DVertex>* buffer = test::makeMeshBuffer<video::S3DVertex>(SIX, test::listIndices(2));
    // The test's own reference, paired with the drop further down; it keeps the buffer alive
    // independently of the mesh.
    buffer->grab();
    scene::SMesh* mesh = test::makeMesh({buffer});
    scene::CTriangleSelector selector(mesh, nullptr);
    // Both edits would show in a selector that read the buffer again: the first moves a corner of
    // FIRST, the second leaves no indices and so no triangles.
    buffer->Vertices[0].Pos.set(50, 50, 50);
    buffer->Indices.set_used(0);
    mesh->drop();
    buffer->drop();
    EXPECT_EQ((Triangles{FIRST, SECOND}), test::allOf(selector, 64).written);
}

// Returns a selector with one reference for the caller to drop. FIRST is stored first, which the
// placement test relies on when it asks for a single triangle. The node may be null, in which case
// the stored corners come back unmoved.
scene::CTriangleSelector* threeTriangles(scene::ISceneNode* node)
{
    test::Positions p = SIX;
    p.push_back(core::vector3df(5, 5, 5));
    p.push_back(core::vector3df(6, 5, 5));
    p.push_back(core::vector3df(5, 6, 5));
    scene::SMesh* mesh = test::makeMesh({test::makeMeshBuffer<video::S3DVertex>(p, test::listIndices(3))});
    scene::CTriangleSelector* s = new scene::CTriangleSelector(mesh, node);
    mesh->drop();
    return s;
}

// Negative sizes write nothing and report 0: a negative count added to an
// output position by a caller would move writes before the array.
TEST(TriangleSelectorQuery, WritesAtMostTheArraySizeInEveryForm)
{
    scene::CTriangleSelector* selector = threeTriangles(nullptr);
    const Triangles all = test::allOf(*selector, 64).written;
    // Has to stop the test on failure, since the iterators below step up to three places into this
    // list.
    ASSERT_EQ(3u, all.size());
    // The stored corners lie between 0 and 6 on every axis, so this box and the line below miss
    // them; a query that did filter would return nothing.
    const core::aabbox3df farBox(100, 100, 100, 101, 101, 101);
    const core::line3df farLine(100, 100, 100, 200, 200, 200);

    const struct
    {
        s32 arraySize;
        s32 expected;
    } sizes[] = {{64, 3}, {3, 3}, {2, 2}, {1, 1}, {0, 0}, {-1, 0}, {-1000, 0}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.arraySize);
        // Smaller arrays must receive the leading triangles in stored order: size 2 gives the
        // first two, and sizes of 0 or less give an empty list.
        const Triangles firstN(all.begin(), all.begin() + c.expected);
        // The box and the line narrow nothing: every form equals the all form.
        for (const test::QueryResult& r : {test::allOf(*selector, c.arraySize),
                                           test::inBox(*selector, c.arraySize, farBox),
                                           test::onLine(*selector, c.arraySize, farLine)}) {
            EXPECT_EQ(c.expected, r.count);
            EXPECT_EQ(firstN, r.written);
        }
    }
    selector->drop();
}

TEST(TriangleSelectorQuery, CornersComeBackAsTheTransformOfTheNodePlacement)
{
    test::ProbeNode node(nullptr, nullptr, core::vector3df(1, 2, 3));
    // The absolute placement has to be brought up to date before the selector is queried, as the
    // expected corners are built from it.
    node.updateAbsolutePosition(false);
    test::ProbeNode origin;
    origin.updateAbsolutePosition(false);
    core::matrix4 doubled;
    doubled.setScale(core::vector3df(2, 2, 2));

    const struct
    {
        const char* name;
        scene::ISceneNode* node;
        const core::matrix4* transform;
        // The last case fixes the order of the two steps: (0, 0, 0) moves to (1, 2, 3) and then
        // doubles to (2, 4, 6). Doubling first would leave it at (1, 2, 3).
        core::vector3df firstCorner; // of the stored (0, 0, 0) and (1, 0, 0)
        core::vector3df secondCorner;
    } cases[] = {
        {"no node, no transform", nullptr, nullptr, core::vector3df(0, 0, 0), core::vector3df(1, 0, 0)},
        {"identity node", &origin, nullptr, core::vector3df(0, 0, 0), core::vector3df(1, 0, 0)},
        {"node only", &node, nullptr, core::vector3df(1, 2, 3), core::vector3df(2, 2, 3)},
        {"transform only", nullptr, &doubled, core::vector3df(0, 0, 0), core::vector3df(2, 0, 0)},
        {"transform after node", &node, &doubled, core::vector3df(2, 4, 6), core::vector3df(4, 4, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene::CTriangleSelector* selector = threeTriangles(c.node);
        for (const test::QueryResult& r :
             {test::allOf(*selector, 1, c.transform),
              test::inBox(*selector, 1, core::aabbox3df(-1, -1, -1, 1, 1, 1), c.transform),
              test::onLine(*selector, 1, core::line3df(0, 0, 0, 1, 1, 1), c.transform)}) {
            // Stops before the element access below if a form wrote nothing.
            ASSERT_EQ(1u, r.written.size());
            EXPECT_EQ(c.firstCorner, r.written[0].pointA);
            EXPECT_EQ(c.secondCorner, r.written[0].pointB);
        }
        selector->drop();
    }
}

TEST(TriangleBBSelector, TwelveTrianglesOfTheNodeBoxInEveryForm)
{
    test::ProbeNode node;
    node.Box = core::aabbox3df(0, 0, 0, 2, 4, 6);
    node.updateAbsolutePosition(false);
    scene::CTriangleBBSelector selector(&node);
    EXPECT_EQ(12, selector.getTriangleCount());

    // The corner number is 4 for the far x, plus 2 for the far z, plus 1 for the far y: corner 5 =
    // 4 + 1 is (2, 4, 0).
    const core::vector3df e[8] = {{0, 0, 0}, {0, 4, 0}, {0, 0, 6}, {0, 4, 6}, {2, 0, 0}, {2, 4, 0}, {2, 0, 6}, {2, 4, 6}};
    // Two successive triangles cover one side of the box, starting with x = 0. The comparison
    // below is by position, so the order of the triangles and of their corners is fixed too.
    const int corners[12][3] = {{3, 0, 2}, {3, 1, 0}, {3, 2, 7}, {7, 2, 6}, {7, 6, 4}, {5, 7, 4},
                                {5, 4, 0}, {5, 0, 1}, {1, 3, 7}, {1, 7, 5}, {0, 6, 2}, {0, 4, 6}};
    Triangles expected;
    for (const auto& c : corners)
        expected.push_back(core::triangle3df(e[c[0]], e[c[1]], e[c[2]]));
    // Checks the table itself against a triangle written out by hand: corners 3, 0 and 2.
    EXPECT_EQ(tri(0, 4, 6, 0, 0, 0, 0, 0, 6), expected[0]);

    for (const test::QueryResult& r : {test::allOf(selector, 64), test::inBox(selector, 64, core::aabbox3df()),
                                       test::onLine(selector, 64, core::line3df(9, 9, 9, 10, 10, 10))}) {
        EXPECT_EQ(12, r.count);
        EXPECT_EQ(expected, r.written);
    }
    // Five is odd, so the cut falls between the two triangles of the third side.
    const test::QueryResult five = test::allOf(selector, 5);
    EXPECT_EQ(5, five.count);
    EXPECT_EQ(Triangles(expected.begin(), expected.begin() + 5), five.written);

    // The box is read afresh and the node's placement applies.
    node.Box = core::aabbox3df(0, 0, 0, 1, 1, 1);
    // The first triangle uses corners 3, 0 and 2. With a unit box these are (0, 1, 1), (0, 0, 0)
    // and (0, 0, 1), and the node adds 10 to x.
    node.setPosition(core::vector3df(10, 0, 0));
    node.updateAbsolutePosition(false);
    EXPECT_EQ(tri(10, 1, 1, 10, 0, 0, 10, 0, 1), test::allOf(selector, 1).written.at(0));
}

// Triangle k gets the x values 3k, 3k + 1 and 3k + 2, so no two are equal, and z marks the
// selector it came from. The corners lie on one line; the selector is expected to keep such flat
// triangles. The caller drops the result.
scene::CTriangleSelector* selectorOf(u32 triangleCount, f32 z)
{
    test::Positions p;
    for (u32 i = 0; i < triangleCount * 3; ++i)
        p.push_back(core::vector3df(static_cast<f32>(i), 0, z));
    scene::SMesh* mesh = test::makeMesh({test::makeMeshBuffer<video::S3DVertex>(p, test::listIndices(triangleCount))});
    scene::CTriangleSelector* s = new scene::CTriangleSelector(mesh, nullptr);
    mesh->drop();
    return s;
}

TEST(MetaTriangleSelector, MembersFillTheArrayInTurnInEveryForm)
{
    scene::CTriangleSelector* ten = selectorOf(10, 1);
    scene::CTriangleSelector* twenty = selectorOf(20, 2);
    scene::CMetaTriangleSelector meta;
    meta.addTriangleSelector(ten);
    // A null member must neither count nor interrupt the filling: the total stays 10 + 20 = 30.
    meta.addTriangleSelector(nullptr);
    meta.addTriangleSelector(twenty);
    EXPECT_EQ(30, meta.getTriangleCount());

    Triangles expected = test::allOf(*ten, 64).written;
    // An array of 25 takes the first member's 10 triangles and leaves 25 - 10 = 15 places for the
    // second.
    const Triangles second = test::allOf(*twenty, 15).written;
    expected.insert(expected.end(), second.begin(), second.end());
    const core::aabbox3df box(0, 0, 0, 1, 1, 1);
    const core::line3df line(0, 0, 0, 1, 1, 1);
    for (const test::QueryResult& r :
         {test::allOf(meta, 25), test::inBox(meta, 25, box), test::onLine(meta, 25, line)}) {
        EXPECT_EQ(25, r.count);
        EXPECT_EQ(expected, r.written);
    }
    for (s32 size : {0, -5}) {
        const test::QueryResult none = test::allOf(meta, size);
        EXPECT_EQ(0, none.count);
        EXPECT_TRUE(none.written.empty());
    }
    ten->drop();
    twenty->drop();
}

// Counts references: one from creation plus two memberships make 3. Removing takes out one
// membership even when the same selector was added twice, and dropping the meta selector gives
// back what is left, so the test's own reference remains at the end.
TEST(MetaTriangleSelector, HoldsOneReferencePerMembership)
{
    scene::CTriangleSelector* member = selectorOf(1, 0);
    scene::CMetaTriangleSelector* meta = new scene::CMetaTriangleSelector();
    EXPECT_EQ(0, meta->getTriangleCount());
    EXPECT_FALSE(meta->removeTriangleSelector(member));

    meta->addTriangleSelector(member);
    meta->addTriangleSelector(member);
    EXPECT_EQ(3, member->getReferenceCount());
    EXPECT_EQ(2, meta->getTriangleCount());
    EXPECT_TRUE(meta->removeTriangleSelector(member));
    EXPECT_EQ(2, member->getReferenceCount());
    EXPECT_EQ(1, meta->getTriangleCount());

    meta->drop();
    EXPECT_EQ(1, member->getReferenceCount());
    member->drop();
}

} // namespace
