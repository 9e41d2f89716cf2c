/*
 * Checks segment hits and ellipsoid movement against small hand-built triangle sets, using a
 * recording driver and scene manager. The tests build their selectors through the fixture, pass
 * them to the collision manager and compare the returned point or position, the triangle and the
 * falling flag with values worked out by hand. Output arguments are mostly filled with known
 * values first, which lets a test tell a result that was written from one left alone. Two wrapping
 * selectors look at the traffic itself: one counts the box queries, the other misreports how many
 * triangles it delivered. The fixture's list owns the selectors and releases them at teardown,
 * before the scene manager and the driver.
 */
#include "TriangleWorlds.h"
#include "engine/scene/RecordingSceneManager.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/video/RecordingVideoDriver.h"

#include "scene/collision/ISceneCollisionManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vuz;
using namespace vuz::scene;

namespace {

typedef core::vector3df V;

class CollisionQueries : public testing::Test
{
protected:
    // The member initialisers have already run here, so Ground exists and hangs below the root
    // node. Dropping the reference from new leaves the scene graph as its owner, which is why the
    // destructor does not drop it again.
    CollisionQueries() { Ground->drop(); }
    ~CollisionQueries() override
    {
        // Selectors go first, while the manager and the node they were built over still exist. A
        // wrapper comes after its inner selector in the list.
        for (ITriangleSelector* selector : Selectors)
            selector->drop();
        Manager->drop();
        Driver->drop();
    }

    ITriangleSelector* world(const test::Triangles& triangles)
    {
        // The list keeps the reference, so callers get a borrowed pointer and must not drop it.
        Selectors.push_back(test::selectorOver(Scene, triangles, Ground));
        return Selectors.back();
    }
    test::CountingSelector* counted(const test::Triangles& triangles)
    {
        // Both the inner selector, added by world(), and the wrapper end up in Selectors, and each
        // is dropped once.
        test::CountingSelector* selector = new test::CountingSelector(world(triangles));
        Selectors.push_back(selector);
        return selector;
    }

    ISceneCollisionManager* collision() { return Scene->getSceneCollisionManager(); }

    // Compares each component on its own; a tolerance of 0 demands the exact value, which the
    // tests use to show that nothing was moved or written.
    static void expectNear(const V& got, const V& expected, f32 tolerance)
    {
        EXPECT_NEAR(got.X, expected.X, tolerance);
        EXPECT_NEAR(got.Y, expected.Y, tolerance);
        EXPECT_NEAR(got.Z, expected.Z, tolerance);
    }
    static void expectSame(const core::triangle3df& got, const core::triangle3df& expected)
    {
        expectNear(got.pointA, expected.pointA, 1e-4f);
        expectNear(got.pointB, expected.pointB, 1e-4f);
        expectNear(got.pointC, expected.pointC, 1e-4f);
    }

    // Initialised in declaration order: the manager takes the driver and Ground takes the manager,
    // so these members must not be reordered.
    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    ISceneManager* Scene = Manager;
    // Holds the triangles where they are given.
    test::ProbeNode* Ground = new test::ProbeNode(Manager->getRootSceneNode(), Manager);
    std::vector<ITriangleSelector*> Selectors;
    // A triangle that none of the test worlds contains, so finding it after a query means the
    // output was not overwritten.
    const core::triangle3df Untouched{V(7, 7, 7), V(8, 8, 8), V(9, 9, 9)};
};

// Squares facing the segment's start at z = 10 (listed first) and z = 5.
TEST_F(CollisionQueries, ASegmentMeetsTheNearestTriangleAndNotItsOwnEnd)
{
    const test::Triangles far = test::square(V(0, 0, 10), 2, -1, 4);
    const test::Triangles near = test::square(V(0, 0, 5), 2, -1, 4);
    // The far square comes first, so returning the first hit instead of the nearest would fail.
    // The square at z = -5 lies behind the segments that start at z = 0, and would be met only if
    // they were treated as endless lines.
    ITriangleSelector* selector = world(test::joined({far, near, test::square(V(0, 0, -5), 2, 1, 4)}));
    // The cases cover hits on both halves of the near square, then a segment running backwards
    // from z = 20 that meets the far square from behind. Ending exactly on z = 5 is a miss, while
    // ending at 5.01 is a hit. The last three miss because they stay between the squares (z 6 to
    // 9), pass outside the half width of 4 (x = 5), or run parallel to the squares at z = 3.
    struct Case
    {
        core::line3df segment;
        bool hits;
        V point;
        core::triangle3df triangle;
    };
    // (-1, 1) lies in the first half of each square, (1, -2) in the second.
    const Case cases[] = {
        {{-1, 1, 0, -1, 1, 20}, true, V(-1, 1, 5), near[0]},
        {{1, -2, 0, 1, -2, 20}, true, V(1, -2, 5), near[1]},
        {{-1, 1, 20, -1, 1, 7}, true, V(-1, 1, 10), far[0]},
        {{-1, 1, 0, -1, 1, 5}, false, V(), {}},
        {{-1, 1, 0, -1, 1, 5.01f}, true, V(-1, 1, 5), near[0]},
        {{-1, 1, 6, -1, 1, 9}, false, V(), {}},
        {{5, 0, 0, 5, 0, 20}, false, V(), {}},
        {{-3, 0, 3, 3, 0, 3}, false, V(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.segment.start.Z << " to " << c.segment.end.Z << " at x "
                                        << c.segment.start.X);
        V point(-1, -1, -1);
        core::triangle3df triangle = Untouched;
        // A wrong return value ends the test here, since the outputs could not be judged after it.
        ASSERT_EQ(collision()->getCollisionPoint(c.segment, selector, point, triangle), c.hits);
        if (c.hits) {
            expectNear(point, c.point, 1e-4f);
            expectSame(triangle, c.triangle);
        } else {
            expectNear(point, V(-1, -1, -1), 0.0f);
            expectSame(triangle, Untouched);
        }
    }
}

TEST_F(CollisionQueries, WithoutASelectorOrWithAFlatRadiusNothingMoves)
{
    ITriangleSelector* floor = world(test::square(V(0, 0, 0), 1, 1, 50));
    V point(-1, -1, -1);
    core::triangle3df triangle = Untouched;
    EXPECT_FALSE(collision()->getCollisionPoint(core::line3df(0, 5, 0, 0, -5, 0), nullptr, point, triangle));

    struct Case
    {
        ITriangleSelector* selector;
        V radius;
    };
    // One case has no selector and the other three have a zero radius on one axis each. The start
    // must come back exactly, although velocity and gravity both point down.
    const Case cases[] = {{nullptr, V(1, 1, 1)}, {floor, V(0, 1, 1)}, {floor, V(1, 0, 1)}, {floor, V(1, 1, 0)}};
    for (const Case& c : cases) {
        bool falling = true;
        const V end = collision()->getCollisionResultPosition(c.selector, V(0, 3, 0), c.radius, V(0, -10, 0),
                                                              triangle, falling, 0.0005f, V(0, -1, 0));
        expectNear(end, V(0, 3, 0), 0.0f);
        EXPECT_TRUE(falling);
    }
    expectSame(triangle, Untouched);
}

// A unit sphere 1.5 above a floor at y = 0 beside a wall at x = 3 that faces it.
class EllipsoidSlide : public CollisionQueries
{
protected:
    // With radius 1 the sphere's centre can go no lower than y = 1 above this floor and no further
    // than x = 2 before the wall. The expected positions below follow from these two limits.
    const test::Triangles Floor = test::square(V(0, 0, 0), 1, 1, 50);
    const test::Triangles Wall = test::square(V(3, 0, 0), 0, -1, 50);
    ITriangleSelector* Room = world(test::joined({Floor, Wall}));
    const V Start{0, 1.5f, 0};
    const V Radius{1, 1, 1};
};

// Movement is resolved by velocity first and by gravity second. When the gravity pass runs, its
// outcome alone sets the triangle, and falling is true if that pass met nothing.
TEST_F(EllipsoidSlide, TheGravityPassDecidesFallingAndTheTriangle)
{
    struct Case
    {
        const char* what;
        V velocity;
        V gravity;
        V end;
        bool falling;
        const test::Triangles* hit; // null: the triangle stays as it was
        int hitIndex;
    };
    // In the first case x stops at 2 while z still reaches 5, then gravity takes y from 1.5 to 1
    // instead of -0.5. In the third, gravity is too small to count, so the wall's triangle is kept
    // and falling is false. In the last, the wall was met too, but the gravity pass rises freely
    // to y = 3.5, so the triangle stays untouched.
    const Case cases[] = {
        // A slide along the wall, then down onto the floor.
        {"along the wall onto the floor", V(5, 0, 5), V(0, -2, 0), V(2, 1, 5), false, &Floor, 0},
        {"free step, no gravity", V(0, 0, 4), V(0, 0, 0), V(0, 1.5f, 4), false, nullptr, 0},
        {"into the wall, gravity within the tolerance", V(4, 0, 0), V(0, -9e-7f, 0), V(2, 1.5f, 0), false, &Wall,
         0},
        {"upwards into nothing: falls", V(4, 0, 0), V(0, 2, 0), V(2, 3.5f, 0), true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so the call has to write it.
        bool falling = !c.falling;
        core::triangle3df triangle = Untouched;
        const V end = collision()->getCollisionResultPosition(Room, Start, Radius, c.velocity, triangle, falling,
                                                              0.0005f, c.gravity);
        expectNear(end, c.end, 0.01f);
        EXPECT_EQ(falling, c.falling);
        if (c.hit) {
            // Either half of the square may be the one met.
            const core::triangle3df& first = (*c.hit)[0];
            const core::triangle3df& second = (*c.hit)[1];
            // Picks the half to compare with; a triangle that is neither half is compared with the
            // second one and fails there.
            const bool isFirst = triangle.pointB == first.pointB && triangle.pointC == first.pointC;
            expectSame(triangle, isFirst ? first : second);
        } else {
            expectSame(triangle, Untouched);
        }
    }
}

// The radius stretches the world: a sphere twice as wide stops twice as far
// from the wall, and the triangle comes back in world units.
TEST_F(EllipsoidSlide, TheRadiusScalesTheContactAndTheTriangle)
{
    bool falling = true;
    core::triangle3df triangle = Untouched;
    // Unhindered, the move would end at x = 5; a radius of 2 along x stops it at 3 - 2 = 1. The
    // triangle must report x = 3, not the 1.5 it would have in a space divided by the radius.
    const V end = collision()->getCollisionResultPosition(Room, V(-5, 1.5f, 0), V(2, 1, 1), V(10, 0, 0), triangle,
                                                          falling, 0.0005f, V(0, 0, 0));
    expectNear(end, V(1, 1.5f, 0), 0.01f);
    EXPECT_FALSE(falling);
    EXPECT_NEAR(triangle.pointA.X, 3.0f, 1e-4f);
    EXPECT_NEAR(triangle.pointB.X, 3.0f, 1e-4f);
    EXPECT_NEAR(triangle.pointC.X, 3.0f, 1e-4f);
}

// Wedged between two walls meeting at a sharp angle, every slide runs into
// the other wall; the recursion stops after six steps.
TEST_F(CollisionQueries, ASlideThatKeepsHittingStopsAfterSixSteps)
{
    // Two walls through the z axis opening towards -x, 20 degrees apart.
    const f32 s = std::sin(0.1745f), c = std::cos(0.1745f);
    // Each wall runs 50 units out from the z axis and from -50 to 50 along it. The corner order of
    // all four triangles makes their normals point into the wedge, so keep it when changing them.
    const f32 h = 50;
    const test::Triangles upper = {core::triangle3df(V(0, 0, -h), V(-h * c, h * s, h), V(-h * c, h * s, -h)),
                                   core::triangle3df(V(0, 0, -h), V(0, 0, h), V(-h * c, h * s, h))};
    const test::Triangles lower = {core::triangle3df(V(0, 0, -h), V(-h * c, -h * s, -h), V(-h * c, -h * s, h)),
                                   core::triangle3df(V(0, 0, -h), V(-h * c, -h * s, h), V(0, 0, h))};
    test::CountingSelector* wedge = counted(test::joined({upper, lower}));
    test::CountingSelector* open = counted(test::square(V(50, 0, 0), 0, -1, 10));

    bool falling = true;
    core::triangle3df triangle = Untouched;
    // Without walls the sphere would end at x = 10, beyond the edge at x = 0. A unit sphere on the
    // middle plane touches both walls at a distance of 1 / s, about 5.76, from that edge, so it
    // cannot get past x = -5.76.
    const V end = collision()->getCollisionResultPosition(wedge, V(-20, 0.5f, 0), V(1, 1, 1), V(30, 0, 0), triangle,
                                                          falling, 0.0f, V(0, 0, 0));
    // Each step asks the selector once for the triangles in a box, and zero gravity adds no second
    // pass, so this count is the number of steps.
    EXPECT_EQ(wedge->BoxQueries, 6);
    // Still inside the wedge, short of where a unit sphere touches both walls.
    EXPECT_LT(end.X, -1.0f / s + 0.01f);
    // s / c is the slope of the walls, which makes the right side the upper wall's height at
    // end.X.
    EXPECT_LT(std::fabs(end.Y), -end.X * s / c);

    collision()->getCollisionResultPosition(open, V(0, 0, 0), V(1, 1, 1), V(5, 0, 0), triangle, falling, 0.0f,
                                            V(0, -1, 0));
    // The wall at x = 50 is out of reach, so the velocity pass and the gravity pass each finish
    // after a single query.
    EXPECT_EQ(open->BoxQueries, 2);
}

// Writes what it is asked for but reports another number of triangles.
class MiscountingSelector : public ITriangleSelector
{
public:
    // Takes no reference on inner, which must stay alive for as long as queries are made. The
    // destructor does not touch it, so the fixture may drop inner first.
    MiscountingSelector(ITriangleSelector* inner, s32 count, s32 reported)
        : Inner(inner), Count(count), Reported(reported)
    {}
    // The size a caller is told to expect, independent of what inner holds; it may be zero or
    // negative.
    s32 getTriangleCount() const override { return Count; }
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform) const override
    {
        Inner->getTriangles(triangles, arraySize, outTriangleCount, transform);
        // Replaces the true number that inner has just stored; the triangles already written stay
        // as they are.
        outTriangleCount = Reported;
    }
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::aabbox3df& box, const core::matrix4* transform) const override
    {
        Inner->getTriangles(triangles, arraySize, outTriangleCount, box, transform);
        outTriangleCount = Reported;
    }
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::line3df& line, const core::matrix4* transform) const override
    {
        Inner->getTriangles(triangles, arraySize, outTriangleCount, line, transform);
        outTriangleCount = Reported;
    }

private:
    ITriangleSelector* Inner;
    s32 Count;
    s32 Reported;
};

// Only as many triangles as the buffer holds are read, whatever a selector
// reports; a negative count or report reads none.
TEST_F(CollisionQueries, ASelectorsCountNeverReadsPastTheTriangleBuffer)
{
    ITriangleSelector* floor = world(test::square(V(0, 0, 0), 1, 1, 50));
    struct Case
    {
        s32 count;
        s32 reported;
        bool hits;
    };
    // With a count of 2 and 1000000 reported, the two real triangles are still found. The other
    // three cases leave nothing to read, because the report or the count is negative or the count
    // is zero.
    const Case cases[] = {{2, 2, true}, {2, 1000000, true}, {2, -5, false}, {-3, 2, false}, {0, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " reported as " << c.reported);
        MiscountingSelector* selector = new MiscountingSelector(floor, c.count, c.reported);
        Selectors.push_back(selector);
        V point;
        core::triangle3df triangle = Untouched;
        EXPECT_EQ(collision()->getCollisionPoint(core::line3df(1, 5, -2, 1, -5, -2), selector, point, triangle),
                  c.hits);
        bool falling = false;
        // Velocity is zero, so only gravity moves the sphere: from y = 3 it comes to rest at y = 1
        // on the floor, or drops the full 5 to y = -2 and counts as falling when no triangle is
        // read.
        const V end = collision()->getCollisionResultPosition(selector, V(1, 3, -2), V(1, 1, 1), V(0, 0, 0),
                                                              triangle, falling, 0.0005f, V(0, -5, 0));
        expectNear(end, c.hits ? V(1, 1, -2) : V(1, -2, -2), 0.01f);
        EXPECT_EQ(falling, !c.hits);
    }
}

} // namespace
