/*
 * Checks the geometry types from the bottom up: tolerance and truncation helpers first, then
 * vectors, rectangles, lines, planes, triangles and boxes. Later groups lean on earlier ones,
 * since planes and boxes are judged through their vector members. Results that floats can hold
 * exactly are compared exactly, and those that pass through a root or a division mostly with a
 * tolerance. Many cases fix edge behaviour that callers can come to depend on, such as inclusive
 * borders, rounding toward zero and outputs left untouched on failure.
 */
#include "core/aabbox3d.h"
#include "core/dimension2d.h"
#include "core/line2d.h"
#include "core/line3d.h"
#include "core/plane3d.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "core/triangle3d.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "core/vuzMath.h"
#include "engine/core/VectorExpectations.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vuz;
using namespace vuz::core;

namespace {

using test::expectNear;

// Compares component by component with plain equality, because the vector's own == accepts small
// differences and would hide them. Zero and negative zero still count as equal here.
void expectExact(const vector3df& expected, const vector3df& actual)
{
    EXPECT_EQ(expected.X, actual.X);
    EXPECT_EQ(expected.Y, actual.Y);
    EXPECT_EQ(expected.Z, actual.Z);
}

} // namespace

// ---- tolerances -------------------------------------------------------------

TEST(MathTest, EqualsUsesInclusiveTolerance)
{
    struct Case { f32 a; f32 b; bool equal; };
    // The float tolerance is about 0.000001: a difference of 0.0000009 passes and 0.000002 does
    // not. Each pair is tried in both orders, so the sign of the difference must not matter.
    const Case cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0000005f, true},
        {0.0f, 0.0000009f, true},
        {0.0f, 0.000002f, false},
        {0.0f, -0.000002f, false},
        {-3.0f, -3.0000005f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, equals(c.a, c.b)) << c.a << " vs " << c.b;
        EXPECT_EQ(c.equal, equals(c.b, c.a)) << c.b << " vs " << c.a;
    }

    // Doubles get a tighter default of about 0.00000001, so 0.000000005 apart is equal and
    // 0.00000002 is not. A third argument replaces the default: 0.5 and 0.7 differ by 0.2, within
    // 0.25.
    EXPECT_TRUE(equals(1.0, 1.000000005));
    EXPECT_FALSE(equals(1.0, 1.00000002));
    EXPECT_TRUE(equals(0.5f, 0.7f, 0.25f));
}

TEST(MathTest, IntegersCompareExactly)
{
    EXPECT_TRUE(equals(3, 3));
    EXPECT_FALSE(equals(3, 4));
    EXPECT_TRUE(core::iszero(0));
    EXPECT_FALSE(core::iszero(1));
}

TEST(MathTest, IsZeroWithinTolerance)
{
    // The value sits exactly on the tolerance and must still count as zero; 0.0000011 is just past
    // it.
    EXPECT_TRUE(core::iszero(0.000001f));
    EXPECT_TRUE(core::iszero(-0.000001f));
    EXPECT_FALSE(core::iszero(0.0000011f));
    EXPECT_TRUE(core::iszero(0.00000001));
    EXPECT_FALSE(core::iszero(0.00000002));
}

TEST(MathTest, SceneDegreeFactorIsNextFloatAboveRotationFactor)
{
    // The two factors are different floats one step apart. Replacing one with the other would
    // change the last bit of angles computed from it.
    EXPECT_EQ(std::nextafter(DEGTORAD, 1.0f), DEGTORAD_SCENE);
    EXPECT_NEAR(DEGTORAD * RADTODEG, 1.0f, 0.000001f);
}

TEST(MathTest, MinMaxClamp)
{
    EXPECT_EQ(2, min_(2, 5));
    EXPECT_EQ(5, max_(2, 5));
    EXPECT_EQ(0.0f, clamp(-1.0f, 0.0f, 1.0f));
    EXPECT_EQ(1.0f, clamp(3.0f, 0.0f, 1.0f));
    EXPECT_EQ(0.25f, clamp(0.25f, 0.0f, 1.0f));
}

TEST(MathTest, TruncationSaturatesAndNaNGivesZero)
{
    struct Case
    {
        f64 value;
        u32 asU32;
        s32 asS32;
    };
    // A plain C++ cast is undefined when the truncated value does not fit the target type, so
    // these inputs need the saturating form. -3.9 becomes -3 as signed but 0 as unsigned, and
    // 4294967295.5 just fits the unsigned type while the signed one stops at 0x7FFFFFFF.
    const Case cases[] = {
        {19660.8, 19660u, 19660},
        {-0.5, 0u, 0},
        {-3.9, 0u, -3},
        {4294967295.5, 0xFFFFFFFFu, 0x7FFFFFFF},
        {1e30, 0xFFFFFFFFu, 0x7FFFFFFF},
        {-1e30, 0u, static_cast<s32>(0x80000000u)},
        {std::nan(""), 0u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(truncateSaturated<u32>(c.value), c.asU32);
        EXPECT_EQ(truncateSaturated<s32>(c.value), c.asS32);
    }
}

// ---- vectors -----------------------------------------------------------------

TEST(VectorTest, ComponentwiseArithmetic)
{
    const vector3df a(1.0f, 2.0f, 3.0f);
    const vector3df b(4.0f, -5.0f, 0.5f);
    expectExact(vector3df(5.0f, -3.0f, 3.5f), a + b);
    expectExact(vector3df(-3.0f, 7.0f, 2.5f), a - b);
    expectExact(vector3df(4.0f, -10.0f, 1.5f), a * b);
    // 1 / 4 = 0.25, 2 / -5 = -0.4 and 3 / 0.5 = 6.
    expectExact(vector3df(0.25f, -0.4f, 6.0f), a / b);
    expectExact(vector3df(-1.0f, -2.0f, -3.0f), -a);

    // Adding b and then taking a away must leave exactly b; these small values lose nothing in
    // float arithmetic, so no tolerance is needed.
    vector3df c = a;
    c += b;
    c -= a;
    expectExact(b, c);
}

TEST(VectorTest, ScalarFactorsOfEveryArithmeticType)
{
    // The components are halves and small integers, so int, float and double factors must all give
    // exact results. The scalar is also tried on the left, which needs an operator of its own.
    const vector3df v(1.0f, -2.0f, 0.5f);
    expectExact(vector3df(2.0f, -4.0f, 1.0f), v * 2);
    expectExact(vector3df(2.0f, -4.0f, 1.0f), 2 * v);
    expectExact(vector3df(0.5f, -1.0f, 0.25f), v * 0.5f);
    expectExact(vector3df(3.0f, -6.0f, 1.5f), v * 3.0);
    expectExact(vector3df(0.5f, -1.0f, 0.25f), v / 2);

    // Integer vectors scaled by a float truncate.
    const vector2di i = vector2di(3, -3) * 0.5f;
    // 3 * 0.5 = 1.5 becomes 1 and -1.5 becomes -1. Rounding down would give -2, and scaling by a
    // factor first cut to an integer would give 0.
    EXPECT_EQ(1, i.X);
    EXPECT_EQ(-1, i.Y);
}

TEST(VectorTest, DotCrossAndLength)
{
    const vector3df x(1.0f, 0.0f, 0.0f);
    const vector3df y(0.0f, 1.0f, 0.0f);
    // Swapping the operands flips the sign, so the order of edges decides which way a triangle's
    // normal points.
    expectExact(vector3df(0.0f, 0.0f, 1.0f), x.crossProduct(y));
    expectExact(vector3df(0.0f, 0.0f, -1.0f), y.crossProduct(x));
    // Worked out: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3.
    expectExact(vector3df(-3.0f, 6.0f, -3.0f), vector3df(1, 2, 3).crossProduct(vector3df(4, 5, 6)));

    EXPECT_EQ(32.0f, vector3df(1, 2, 3).dotProduct(vector3df(4, 5, 6)));
    EXPECT_EQ(5.0f, vector3df(3, 4, 0).getLength());
    EXPECT_EQ(25.0f, vector3df(3, 4, 0).getLengthSQ());
    EXPECT_EQ(5.0f, vector2df(-3, 4).getLength());
    EXPECT_EQ(-5.0f, vector2df(1, 2).dotProduct(vector2df(1, -3)));
}

TEST(VectorTest, NormalizeLeavesZeroVectorAlone)
{
    vector3df zero(0.0f, 0.0f, 0.0f);
    // A zero vector has length 0, and dividing by it would fill the components with NaN. The
    // vector must stay as it is.
    zero.normalize();
    expectExact(vector3df(0.0f, 0.0f, 0.0f), zero);
    EXPECT_FALSE(std::isnan(zero.X));

    vector2df zero2(0.0f, 0.0f);
    zero2.normalize();
    EXPECT_EQ(0.0f, zero2.X);
    EXPECT_EQ(0.0f, zero2.Y);

    // The length is 5, giving 3 / 5 = 0.6 and -4 / 5 = -0.8, neither of which a float holds
    // exactly, hence the tolerance.
    vector3df v(3.0f, 0.0f, -4.0f);
    v.normalize();
    expectNear(vector3df(0.6f, 0.0f, -0.8f), v, 0.000001f);

    vector2df w(0.0f, -7.0f);
    w.normalize();
    EXPECT_EQ(0.0f, w.X);
    EXPECT_EQ(-1.0f, w.Y);
}

TEST(VectorTest, EqualityWithinToleranceAndComponentwiseLessThan)
{
    // Equality allows the float tolerance on each component: 0.0000005 apart is equal, 0.00001 is
    // not.
    EXPECT_TRUE(vector3df(1, 2, 3) == vector3df(1.0000005f, 2, 3));
    EXPECT_FALSE(vector3df(1, 2, 3) == vector3df(1.00001f, 2, 3));
    EXPECT_TRUE(vector3df(1, 2, 3) != vector3df(1, 2, 3.1f));

    // Every component must be smaller.
    EXPECT_TRUE(vector3df(0, 0, 0) < vector3df(1, 1, 1));
    // Y is larger although X and Z are smaller, so the result is false, and it is false the other
    // way round too. Two different vectors can thus both be "not less", which makes this operator
    // unfit as a sorting order.
    EXPECT_FALSE(vector3df(0, 2, 0) < vector3df(1, 1, 1));
    EXPECT_FALSE(vector3df(1, 1, 1) < vector3df(1, 1, 1));
    EXPECT_TRUE(vector2di(1, 1) < vector2di(2, 2));
    EXPECT_FALSE(vector2di(1, 2) < vector2di(2, 2));
}

TEST(VectorTest, GetAngleInDegrees)
{
    // Angles run from 0 up to 360 and grow from +X toward -Y, which is counter-clockwise on a
    // screen whose Y points down: (0, -1) is 90 and (0, 1) is 270. Length has no effect, and the
    // zero vector gives 0 even with a negative zero in X.
    struct Case { f32 x; f32 y; f64 degrees; };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0},
        {-1.0f, 0.0f, 180.0},
        {0.0f, 1.0f, 270.0},
        {0.0f, -1.0f, 90.0},
        {1.0f, 1.0f, 315.0},
        {1.0f, -1.0f, 45.0},
        {-1.0f, -1.0f, 135.0},
        {-1.0f, 1.0f, 225.0},
        {0.0f, 0.0f, 0.0},
        {-0.0f, 0.0f, 0.0},
        {5.0f, 0.0f, 0.0},
        {0.0f, -3.0f, 90.0},
        {std::sqrt(3.0f), 1.0f, 330.0},
        {std::sqrt(3.0f), -1.0f, 30.0},
        {-1.0f, std::sqrt(3.0f), 240.0},
        {-1.0f, -std::sqrt(3.0f), 120.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.degrees, vector2df(c.x, c.y).getAngle(), 0.00001) << "(" << c.x << ", " << c.y << ")";
}

// ---- 2D records --------------------------------------------------------------

TEST(RectTest, PointInsideIncludesAllFourEdges)
{
    // Both borders belong to the rectangle, so one of width 20 holds 21 integer columns, 10 to 30.
    const recti r(10, 20, 30, 40);
    struct Case { s32 x; s32 y; bool inside; };
    const Case cases[] = {
        {10, 20, true}, {30, 40, true}, {30, 30, true}, {10, 40, true}, {20, 30, true},
        {9, 30, false}, {31, 30, false}, {20, 19, false}, {20, 41, false}, {31, 41, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, r.isPointInside(position2di(c.x, c.y))) << c.x << ", " << c.y;

    EXPECT_TRUE(rectf(0.0f, 0.0f, 1.5f, 1.5f).isPointInside(position2df(1.5f, 0.75f)));
}

TEST(RectTest, ClipAgainstOtherRectangle)
{
    // The lower-right corner takes the smaller coordinates, the upper-left the larger, and an
    // upper-left that passed the lower-right is pulled back onto it. For the first case that is
    // (10, 10) against (20, 20), ending at (10, 10). The result may have no area but is never
    // inverted.
    struct Case { recti r; recti clip; recti expected; };
    const Case cases[] = {
        // Disjoint: collapses onto the lower-right corner of the clipped rectangle.
        {recti(0, 0, 10, 10), recti(20, 20, 30, 30), recti(10, 10, 10, 10)},
        // Disjoint on the other side: collapses onto the clip's lower-right.
        {recti(20, 20, 30, 30), recti(0, 0, 10, 10), recti(10, 10, 10, 10)},
        {recti(0, 0, 10, 10), recti(5, -5, 15, 5), recti(5, 0, 10, 5)},
        {recti(0, 0, 10, 10), recti(2, 3, 4, 5), recti(2, 3, 4, 5)},
        {recti(2, 3, 4, 5), recti(0, 0, 10, 10), recti(2, 3, 4, 5)},
        // Disjoint in X only.
        {recti(0, 0, 10, 10), recti(20, 0, 30, 10), recti(10, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        // Clipping changes the rectangle in place, so it works on a copy of the constant case.
        recti r = c.r;
        r.clipAgainst(c.clip);
        EXPECT_EQ(c.expected.UpperLeftCorner.X, r.UpperLeftCorner.X);
        EXPECT_EQ(c.expected.UpperLeftCorner.Y, r.UpperLeftCorner.Y);
        EXPECT_EQ(c.expected.LowerRightCorner.X, r.LowerRightCorner.X);
        EXPECT_EQ(c.expected.LowerRightCorner.Y, r.LowerRightCorner.Y);
    }
}

TEST(RectTest, RepairSwapsInvertedCorners)
{
    // Each axis is repaired by itself: here only X is inverted (30 > 10), and Y must stay as it
    // is. The second rectangle has only Y inverted.
    recti r(30, 5, 10, 25);
    EXPECT_FALSE(r.isValid());
    r.repair();
    EXPECT_TRUE(r == recti(10, 5, 30, 25));

    recti s(1, 9, 4, 2);
    s.repair();
    EXPECT_TRUE(s == recti(1, 2, 4, 9));
    EXPECT_TRUE(s.isValid());
}

TEST(RectTest, SizeAndCentre)
{
    const recti r(10, 20, 35, 60);
    EXPECT_EQ(25, r.getWidth());
    EXPECT_EQ(40, r.getHeight());
    EXPECT_EQ(1000, r.getArea());
    EXPECT_TRUE(r.getSize() == dimension2di(25, 40));

    struct Case { recti r; s32 cx; s32 cy; };
    const Case cases[] = {
        {recti(0, 0, 10, 20), 5, 10},
        {recti(0, 0, 5, 7), 2, 3},
        // Division rounds toward zero, not down.
        {recti(-3, -5, 0, 0), -1, -2},
        {recti(-7, 2, 0, 3), -3, 2},
        // Corners near the limits (from a GUI file) do not overflow.
        {recti(2147483600, 2147483640, 2147483646, 2147483647), 2147483623, 2147483643},
        {recti(-2147483647 - 1, -2147483647 - 1, -2147483600, -2147483647), -2147483624, -2147483647},
    };
    // The two corners near the upper limit add up to 4294967246 in X, more than an s32 holds, so
    // the sum needs a wider type before it is halved to 2147483623.
    for (const Case& c : cases) {
        const position2di centre = c.r.getCenter();
        EXPECT_EQ(c.cx, centre.X);
        EXPECT_EQ(c.cy, centre.Y);
    }

    // Float rectangles keep the half that integer ones drop.
    const position2df fc = rectf(0.0f, 0.0f, 5.0f, 7.0f).getCenter();
    EXPECT_EQ(2.5f, fc.X);
    EXPECT_EQ(3.5f, fc.Y);

    // The size is added to the position: 3 + 10 = 13 and 4 + 20 = 24.
    const recti fromSize(position2di(3, 4), dimension2di(10, 20));
    EXPECT_TRUE(fromSize == recti(3, 4, 13, 24));
}

TEST(RectTest, CollisionNeedsPositiveOverlap)
{
    // Sharing an edge is no collision, although isPointInside counts that edge as inside both
    // rectangles. The fourth case touches along x = 10 and must report false.
    const recti r(0, 0, 10, 10);
    struct Case { recti other; bool collided; };
    const Case cases[] = {
        {recti(5, 5, 15, 15), true},
        {recti(2, 2, 3, 3), true},
        {recti(-5, -5, 20, 20), true},
        {recti(10, 0, 20, 10), false},
        {recti(0, 10, 10, 20), false},
        {recti(11, 11, 20, 20), false},
    };
    for (const Case& c : cases) {
        // Asking from either side must give the same answer, also when one rectangle lies wholly
        // within the other.
        EXPECT_EQ(c.collided, r.isRectCollided(c.other));
        EXPECT_EQ(c.collided, c.other.isRectCollided(r));
    }
}

TEST(RectTest, MovingByPosition)
{
    // Both corners move by the same amount, so the size is kept and subtracting the position
    // restores the rectangle.
    const recti r = recti(1, 2, 3, 4) + position2di(10, 20);
    EXPECT_TRUE(r == recti(11, 22, 13, 24));
    EXPECT_TRUE(r - position2di(10, 20) == recti(1, 2, 3, 4));
}

TEST(LineTest, VectorLengthMiddle)
{
    // The vector runs from start to end: (4-1, 6-2, 3-3) = (3, 4, 0), of length 5.
    const line3df l(1, 2, 3, 4, 6, 3);
    expectExact(vector3df(3, 4, 0), l.getVector());
    EXPECT_EQ(5.0f, l.getLength());
    expectExact(vector3df(2.5f, 4.0f, 3.0f), l.getMiddle());

    // The integer line uses a 6-8-10 triangle, so its length and middle come out whole.
    const line2di l2(0, 0, 6, 8);
    EXPECT_EQ(10, l2.getLength());
    EXPECT_EQ(3, l2.getMiddle().X);
    EXPECT_EQ(4, l2.getMiddle().Y);
}

// ---- planes and triangles -----------------------------------------------------

TEST(PlaneTest, DefaultIsUpThroughOriginWithNegativeZeroDistance)
{
    const plane3df p;
    expectExact(vector3df(0, 1, 0), p.Normal);
    EXPECT_EQ(0.0f, p.D);
    // Negative zero compares equal to zero, so the line above cannot tell them apart; only the
    // sign bit does.
    EXPECT_TRUE(std::signbit(p.D));
}

TEST(PlaneTest, PlaneOfTriangle)
{
    // The normal is the unit cross product of b - a and c - a, and d is minus its dot product with
    // a point of the triangle. For the triangle at z = 5 this gives (0, 0, 1) and -5. Exchanging b
    // and c flips both signs.
    struct Case { vector3df a, b, c; vector3df normal; f32 d; };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.0f},
        {{0, 0, 5}, {2, 0, 5}, {0, 2, 5}, {0, 0, 1}, -5.0f},
        {{0, 0, 5}, {0, 2, 5}, {2, 0, 5}, {0, 0, -1}, 5.0f},
        {{3, 0, 0}, {3, 1, 0}, {3, 0, 1}, {1, 0, 0}, -3.0f},
        // Coinciding points keep the zero normal.
        {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        const plane3df p(c.a, c.b, c.c);
        expectNear(c.normal, p.Normal);
        EXPECT_NEAR(c.d, p.D, 0.00001f);
        // Three equal points span no area; normalizing their zero normal must not produce NaN.
        EXPECT_FALSE(std::isnan(p.Normal.X));

        const triangle3df t(c.a, c.b, c.c);
        // The triangle must yield the very same plane as the constructor, so this comparison
        // allows no tolerance.
        const plane3df tp = t.getPlane();
        expectExact(p.Normal, tp.Normal);
        EXPECT_EQ(p.D, tp.D);
    }
}

TEST(PlaneTest, TriangleNormalIsNotNormalized)
{
    const triangle3df t(vector3df(0, 0, 5), vector3df(2, 0, 5), vector3df(0, 2, 5));
    // The edges (2, 0, 0) and (0, 2, 0) give (0, 0, 4), whose length is twice the triangle's area.
    expectExact(vector3df(0, 0, 4), t.getNormal());
}

TEST(PlaneTest, IntersectionWithLine)
{
    const plane3df p(vector3df(0, 0, 1), -2.0f); // z = 2
    vector3df out(9, 9, 9);
    // The first argument is a point on the line and the second its direction. Reaching z = 2 takes
    // two steps of (0, 1, 1) from (1, 1, 0), which ends at (1, 3, 2).
    ASSERT_TRUE(p.getIntersectionWithLine(vector3df(1, 1, 0), vector3df(0, 1, 1), out));
    expectNear(vector3df(1, 3, 2), out);

    // The nines are a marker. This direction has no Z part, so the line runs parallel to the plane
    // and the output must keep the marker.
    out.set(9, 9, 9);
    EXPECT_FALSE(p.getIntersectionWithLine(vector3df(1, 1, 0), vector3df(1, 1, 0), out));
    expectExact(vector3df(9, 9, 9), out);
}

TEST(PlaneTest, IntersectionOfThreeAxisPlanes)
{
    // Since D is the negated distance along the normal, these are the planes x = 1, y = 2 and z =
    // 3.
    const plane3df px(vector3df(1, 0, 0), -1.0f);
    const plane3df py(vector3df(0, 1, 0), -2.0f);
    const plane3df pz(vector3df(0, 0, 1), -3.0f);
    vector3df out;
    ASSERT_TRUE(px.getIntersectionWithPlanes(py, pz, out));
    expectNear(vector3df(1, 2, 3), out);

    // The order of the planes must not change the point they share.
    ASSERT_TRUE(pz.getIntersectionWithPlanes(px, py, out));
    expectNear(vector3df(1, 2, 3), out);
}

TEST(PlaneTest, IntersectionOfObliqueUnitPlanes)
{
    // All three planes are built through one known point, which the intersection must recover. The
    // normals are not perpendicular to each other, so the mixed dot products that are zero for
    // axis planes now take part.
    const vector3df point(1, 2, 3);
    vector3df n1(1, 0, 0);
    vector3df n2(1, 1, 0);
    vector3df n3(0, 1, 1);
    n2.normalize();
    n3.normalize();
    const plane3df p1(point, n1);
    const plane3df p2(point, n2);
    const plane3df p3(point, n3);
    vector3df out;
    ASSERT_TRUE(p1.getIntersectionWithPlanes(p2, p3, out));
    expectNear(point, out, 0.0001f);
}

TEST(PlaneTest, IntersectionUsesNormalLengthsNotSquares)
{
    // x = 1 written with a normal of length 2: the line point comes out at
    // x = 2, off the plane; callers only ever pass unit normals.
    const plane3df px(vector3df(2, 0, 0), -2.0f);
    const plane3df py(vector3df(0, 1, 0), -2.0f);
    const plane3df pz(vector3df(0, 0, 1), -3.0f);
    vector3df out;
    ASSERT_TRUE(px.getIntersectionWithPlanes(py, pz, out));
    expectNear(vector3df(2, 2, 3), out);
}

TEST(PlaneTest, NoIntersectionLeavesPointUnchanged)
{
    const plane3df a(vector3df(0, 1, 0), -1.0f);
    const plane3df parallel(vector3df(0, 1, 0), -5.0f);
    const plane3df other(vector3df(1, 0, 0), 0.0f);
    const plane3df alongLine(vector3df(0, 1, 0), -7.0f);

    vector3df out(4, 5, 6);
    // The planes y = 1 and y = 5 never meet, so there is no common line to test against the third
    // plane.
    EXPECT_FALSE(a.getIntersectionWithPlanes(parallel, other, out));
    expectExact(vector3df(4, 5, 6), out);

    // a and other meet in a line along Z; a third plane parallel to it is never hit.
    EXPECT_FALSE(a.getIntersectionWithPlanes(other, alongLine, out));
    expectExact(vector3df(4, 5, 6), out);

    vector3df linePoint(1, 1, 1);
    vector3df lineVect(1, 1, 1);
    // This form has two outputs, the point and the direction of the common line, and a failure
    // must leave both alone.
    EXPECT_FALSE(a.getIntersectionWithPlane(parallel, linePoint, lineVect));
    expectExact(vector3df(1, 1, 1), linePoint);
    expectExact(vector3df(1, 1, 1), lineVect);
}

// ---- boxes ------------------------------------------------------------------------

TEST(BoxTest, DefaultBoxSpansMinusOneToOne)
{
    // The default box already has a volume. Points added to it would be merged with that cube, so
    // a box meant to fit given points has to be reset to the first one.
    const aabbox3df box;
    expectExact(vector3df(-1, -1, -1), box.MinEdge);
    expectExact(vector3df(1, 1, 1), box.MaxEdge);
}

TEST(BoxTest, ResetAndAddPoints)
{
    aabbox3df box;
    // Reset shrinks the box to a single point, which counts as empty.
    box.reset(vector3df(1, 2, 3));
    expectExact(vector3df(1, 2, 3), box.MinEdge);
    expectExact(vector3df(1, 2, 3), box.MaxEdge);
    EXPECT_TRUE(box.isEmpty());

    // The points stretch the box step by step: the first sets maximum X to 4 and minimum Y to 0,
    // the second minimum X to -2 and maximum Y to 5, the third minimum Z to -7. The last lies
    // inside and changes nothing.
    const vector3df points[] = {{4, 0, 3}, {-2, 5, 3}, {0, 0, -7}, {1, 1, 1}};
    for (const vector3df& p : points)
        box.addInternalPoint(p);
    expectExact(vector3df(-2, 0, -7), box.MinEdge);
    expectExact(vector3df(4, 5, 3), box.MaxEdge);
    EXPECT_FALSE(box.isEmpty());

    // This box reaches further only at minimum X and maximum Y, so the other four limits must
    // stay.
    aabbox3df other(vector3df(-10, 1, 1), vector3df(0, 20, 2));
    box.addInternalBox(other);
    expectExact(vector3df(-10, 0, -7), box.MinEdge);
    expectExact(vector3df(4, 20, 3), box.MaxEdge);

    expectExact(vector3df(-3, 10, -2), box.getCenter());
    // The extent is the full size, 4 - (-10) = 14 in X, not half of it.
    expectExact(vector3df(14, 20, 10), box.getExtent());
}

TEST(BoxTest, AddingToAPointBoxMovesOnlyOneSide)
{
    // A point below the single-point box moves only the minimum corner.
    aabbox3df box(vector3df(5, 5, 5));
    // Each axis is handled by itself: X 3 lowers the minimum, Y 6 raises the maximum, and Z 5
    // moves neither.
    box.addInternalPoint(3, 6, 5);
    expectExact(vector3df(3, 5, 5), box.MinEdge);
    expectExact(vector3df(5, 6, 5), box.MaxEdge);
}

TEST(BoxTest, EmptinessWithinTolerance)
{
    // Emptiness means that both corners are equal within the vector tolerance. Growth of 0.001
    // along a single axis is enough to end it.
    EXPECT_TRUE(aabbox3df(vector3df(1, 1, 1), vector3df(1.0000005f, 1, 1)).isEmpty());
    EXPECT_FALSE(aabbox3df(vector3df(1, 1, 1), vector3df(1, 1, 1.001f)).isEmpty());
}

TEST(BoxTest, EdgesFollowIndexBits)
{
    const aabbox3df box(vector3df(1, 2, 3), vector3df(4, 5, 6));
    vector3df edges[8];
    box.getEdges(edges);
    for (u32 i = 0; i < 8; ++i) {
        // In the corner index, bit 4 selects maximum X, bit 1 maximum Y and bit 2 maximum Z. Index
        // 5 is therefore (4, 5, 3). Code that joins corners by number relies on this order.
        const vector3df expected((i & 4) ? 4.0f : 1.0f, (i & 1) ? 5.0f : 2.0f, (i & 2) ? 6.0f : 3.0f);
        expectExact(expected, edges[i]);
    }
    expectExact(box.MinEdge, edges[0]);
    expectExact(box.MaxEdge, edges[7]);
}

TEST(BoxTest, PointInsideIsInclusive)
{
    const aabbox3df box(vector3df(0, 0, 0), vector3df(1, 2, 3));
    // Faces and corners count as inside, compared without a tolerance wide enough to admit 0.01
    // beyond a face.
    EXPECT_TRUE(box.isPointInside(vector3df(1, 2, 3)));
    EXPECT_TRUE(box.isPointInside(vector3df(0, 0, 0)));
    EXPECT_TRUE(box.isPointInside(vector3df(0.5f, 1, 1)));
    EXPECT_FALSE(box.isPointInside(vector3df(1.01f, 1, 1)));
    EXPECT_FALSE(box.isPointInside(vector3df(0.5f, 1, -0.01f)));
}

TEST(BoxTest, BoxesMeetWhenTheyShareAPointFacesIncluded)
{
    // Unlike rectangle collision, touching is enough here: the third case shares just the corner
    // (1, 2, 3). A gap of 0.01 on one axis already separates the boxes.
    const aabbox3df box(vector3df(0, 0, 0), vector3df(1, 2, 3));
    struct Case
    {
        aabbox3df other;
        bool meets;
    };
    const Case cases[] = {
        {aabbox3df(vector3df(0.5f, 0.5f, 0.5f), vector3df(0.6f, 0.6f, 0.6f)), true}, // inside
        {aabbox3df(vector3df(-5, -5, -5), vector3df(5, 5, 5)), true},               // around
        {aabbox3df(vector3df(1, 2, 3), vector3df(4, 4, 4)), true},                  // corner on corner
        {aabbox3df(vector3df(1.01f, 0, 0), vector3df(2, 1, 1)), false},             // beside on X
        {aabbox3df(vector3df(0, -3, 0), vector3df(1, -0.01f, 1)), false},           // below on Y
        {aabbox3df(vector3df(0, 0, 3.01f), vector3df(1, 1, 4)), false},             // behind on Z
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.intersectsWithBox(c.other), c.meets);
        EXPECT_EQ(c.other.intersectsWithBox(box), c.meets);
    }
}
