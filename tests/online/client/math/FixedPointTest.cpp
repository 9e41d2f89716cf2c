/*
 * Pins the exact results of the client's integer maths, so that a change in rounding shows up. The
 * GLT functions and types use 16.16 fixed point, where 65536 is 1.0, and angles of 4096 steps to a
 * full turn. Vectors, matrices and quaternions are checked on small cases with known answers, with
 * a tolerance where rounding may differ. The older CFMath shares the angle steps but has sines
 * where 4096 is 1.0.
 */
#include "client/math/CFMath.h"
#include "client/math/GLTFixed.h"
#include "client/math/GLTmatrix.h"
#include "client/math/GLTquat.h"
#include "client/math/GLTvec3D.h"
#include "client/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case
{
    std::int32_t in;
    std::int32_t out;
};

// A tolerance of 0 asks for identical entries, as where two ways of building a matrix must round
// alike.
void expectMatrixNear(const GLTmatrix& a, const GLTmatrix& b, int tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "entry " << i;
}

} // namespace

TEST(FixedPoint, SineFollowsTheQuadrantsOfTheTable)
{
    // A quarter turn is 1024 steps. Angle 474 and its mirror 1574 give the same value, and 2522,
    // half a turn after 474, gives it negated. Angles below 0 or from 4096 on wrap around.
    const Case cases[] = {{0, 0},        {1024, 65536}, {2048, 0},   {3072, -65536}, {4095, -101},
                          {4096, 0},     {-1024, -65536}, {474, 43563}, {2048 - 474, 43563}, {2048 + 474, -43563}};
    for (const Case& c : cases)
        EXPECT_EQ(GLTSin(c.in), c.out) << "angle " << c.in;
    EXPECT_EQ(GLTCos(0), 65536);
    EXPECT_EQ(GLTCos(1024), 0);
    // Every table entry is the rounded sine but one, kept one above.
    for (int i = 0; i <= 1024; ++i) {
        const double exact = 65536.0 * std::sin(i * M_PI / 2048.0);
        EXPECT_EQ(GLT_TSIN[i], static_cast<std::int32_t>(std::lround(exact)) + (i == 474 ? 1 : 0)) << i;
    }
}

TEST(FixedPoint, DegreesConvertByTheHighWordOfTheProduct)
{
    // 90 degrees is 5898240 and would be exactly 1024 steps, but the product falls just short and
    // is rounded down to 1023; for -90 rounding down gives -1024. One step is exactly 5760, which
    // therefore still answers 0, while 5761 reaches 1.
    const Case cases[] = {{5898240, 1023}, {0, 0}, {11796480, 2047}, {-5898240, -1024}, {5760, 0}, {5761, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(GLTDeg2FixedAngle(c.in), c.out) << "degrees " << c.in;
}

TEST(FixedPoint, SquareRootAndDivision)
{
    // The root is approximate: for 2.0 the exact value is about 92681.9, and 92680 is expected.
    const Case roots[] = {{65536, 65536}, {262144, 131072}, {131072, 92680}, {0, 0}, {4 * 65536 * 100, 1310720}};
    for (const Case& c : roots)
        EXPECT_EQ(GLTSqrt(c.in), c.out) << "root of " << c.in;
    EXPECT_EQ(GLTDiv(65536, 131072), 32768);
    EXPECT_EQ(GLTDiv(-65536, 131072), -32768);
    EXPECT_EQ(GLTDiv(3 * 65536, -65536), -3 * 65536);
    EXPECT_EQ(GLTInv(4 * 65536), 16384);
    // Out of range: answered, never a trap.
    EXPECT_EQ(GLTDiv(65536, 0), 0);
    // The true quotient, 2 to the 47th in fixed point, does not fit 32 bits.
    EXPECT_EQ(GLTDiv(INT32_MIN, -1), 0);
}

TEST(FixedPoint, VectorsNormalizeToUnitLength)
{
    GLTvec3D zero(0, 0, 0);
    // Normalize returns the length the vector had before; for a zero vector that is 0, and the
    // components stay 0.
    EXPECT_EQ(zero.Normalize(), 0);
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.z, 0);

    GLTvec3D unit(0, 65536, 0);
    EXPECT_EQ(unit.Normalize(), 65536);
    EXPECT_EQ(unit.y, 65536);

    // A 3-4-5 triangle: length 5.0, and components 0.6 and 0.8, which are 39321.6 and 52428.8 in
    // fixed point, hence the tolerance.
    GLTvec3D v(3 * 65536, 0, 4 * 65536);
    EXPECT_EQ(v.Length2(), 25 * 65536);
    EXPECT_EQ(v.Normalize(), 5 * 65536);
    EXPECT_NEAR(v.x, 39322, 2);
    EXPECT_NEAR(v.z, 52429, 2);
    EXPECT_NEAR(v.Length(), 65536, 4);

    const GLTvec3D sum = GLTvec3D(1, 2, 3) + GLTvec3D(10, 20, 30) - GLTvec3D(1, 1, 1);
    EXPECT_EQ(sum.x, 10);
    EXPECT_EQ(sum.y, 21);
    EXPECT_EQ(sum.z, 32);
}

TEST(FixedPoint, MatricesRotateTranslateAndCompose)
{
    GLTmatrix turn;
    turn.SetRotateZ(1024); // a quarter turn
    GLTvec3D p;
    turn.Mul(GLTvec3D(65536, 0, 0), p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 65536);
    EXPECT_EQ(p.z, 0);

    GLTmatrix move;
    move.SetTranslate(65536, 2 * 65536, 3 * 65536);
    // The point (1, 0, 0) turns to (0, 1, 0) and then moves by (1, 2, 3) to (1, 3, 3). The other
    // order would turn the translation as well.
    const GLTmatrix both = move * turn; // turn first, then move
    both.Mul(GLTvec3D(65536, 0, 0), p);
    EXPECT_EQ(p.x, 65536);
    EXPECT_EQ(p.y, 3 * 65536);
    EXPECT_EQ(p.z, 3 * 65536);

    // glRotate's matrix about z equals the plain z rotation of the same angle.
    GLTmatrix axis;
    axis.SetRotate(90 * 65536, 0, 0, 65536);
    GLTmatrix plain;
    // The angle goes through the conversion, which makes 1023 of 90 degrees. A plain 1024 would
    // differ by about 101 in the cosine entries, far beyond the tolerance of 2.
    plain.SetRotateZ(GLTDeg2FixedAngle(90 * 65536));
    expectMatrixNear(axis, plain, 2);

    GLTmatrix identity, rx;
    identity.SetIdentity();
    rx.SetRotateX(300);
    GLTmatrix chained = identity;
    chained.RotateX(300);
    expectMatrixNear(chained, rx, 0);

    GLTmatrix all;
    // With three arguments SetRotate takes steps about x, y and z, and must equal the single
    // rotations multiplied in that order.
    all.SetRotate(100, 200, 300);
    GLTmatrix manual;
    manual.SetRotateX(100);
    manual.RotateY(200);
    manual.RotateZ(300);
    expectMatrixNear(all, manual, 0);
}

TEST(FixedPoint, ProjectionMatricesTakeAnEmptyRangeAsZero)
{
    GLTmatrix ortho;
    ortho.SetOrtho(-65536, 65536, -65536, 65536, -65536, 65536);
    GLTmatrix identity;
    identity.SetIdentity();
    // Depth is flipped: a range of 2.0 gives -2 / 2 = -1.0, the only entry that differs from the
    // identity.
    identity.m[10] = -65536;
    expectMatrixNear(ortho, identity, 0);

    GLTmatrix frustum;
    frustum.SetFrustrum(-65536, 65536, -65536, 65536, 65536, 3 * 65536);
    EXPECT_EQ(frustum.m[0], 65536);
    EXPECT_EQ(frustum.m[5], 65536);
    // With near 1 and far 3 this is -(3 + 1) / (3 - 1) = -2, and entry 14 is -2 * 3 * 1 / (3 - 1)
    // = -3.
    EXPECT_EQ(frustum.m[10], -2 * 65536);
    EXPECT_EQ(frustum.m[11], -65536);
    EXPECT_EQ(frustum.m[14], -3 * 65536);

    GLTmatrix flat;
    flat.SetFrustrum(65536, 65536, 65536, 65536, 65536, 65536);
    EXPECT_EQ(flat.m[0], 0);
    EXPECT_EQ(flat.m[10], 0);
}

TEST(FixedPoint, QuaternionsBecomeRotationsAndInterpolate)
{
    // A half turn about z: (0, 0, 1, 0).
    GLTmatrix m;
    m.SetIdentity();
    const GLTquat half{0, 0, 65536, 0};
    half.Quat2Mat(m);
    // The rotation is written as a packed 3 by 3 matrix, so its diagonal lies at entries 0, 4 and
    // 8, not at 0, 5 and 10 as in the 4 by 4 matrices above.
    EXPECT_EQ(m.m[0], -65536);
    EXPECT_EQ(m.m[4], -65536);
    EXPECT_EQ(m.m[8], 65536);
    EXPECT_EQ(m.m[15], 65536); // untouched

    const GLTquat a{0, 0, 0, 65536};
    // A quarter turn about z: 46341 is the sine and cosine of 45 degrees. Halfway from no turn
    // lies an eighth of a turn, whose z is smaller than its w.
    const GLTquat b{0, 0, 46341, 46341};
    GLTquat q;
    q.SetInterpolFast(a, b, 0);
    EXPECT_EQ(q.w, 65536);
    q.SetInterpolFast(a, b, 65536);
    EXPECT_EQ(q.z, 46341);
    q.SetInterpolFast(a, b, 32768);
    EXPECT_NEAR(q.Length(), 65536, 8);
    EXPECT_GT(q.z, 0);
    EXPECT_GT(q.w, q.z);

    // Opposite signs: the shorter way, through the negated end.
    const GLTquat16 a16{0, 0, 0, 32767};
    // Both ends stand for the same rotation. Blended without negating one of them, they would
    // cancel to zero at the halfway point.
    const GLTquat16 b16{0, 0, 0, -32767};
    q.SetInterpolFast(a16, b16, 32768);
    EXPECT_NEAR(q.w, 65536, 8);
    q.SetInterpolFast(a16, b16, 0);
    // The 16-bit component is doubled: 2 * 32767 = 65534, a little short of 1.0.
    EXPECT_EQ(q.w, 65534);
}

TEST(FixedPoint, OlderMathsDividesRotatesAndDrawsNumbers)
{
    std::int32_t q = 0, r = 0;
    // The quotient is rounded down, so the remainder is not negative here: -4 * 2 + 1 = -7, where
    // C++ division would give -3 and -1.
    lumora::CFMath::FloorDivMod(-7, 2, q, r);
    EXPECT_EQ(q, -4);
    EXPECT_EQ(r, 1);
    lumora::CFMath::FloorDivMod(-8, 2, q, r);
    EXPECT_EQ(q, -4);
    EXPECT_EQ(r, 0);
    lumora::CFMath::FloorDivMod(7, 2, q, r);
    EXPECT_EQ(q, 3);
    EXPECT_EQ(r, 1);

    lumora::CFMath math;
    EXPECT_EQ(math.FastDiv(-7, 2), -3);
    EXPECT_EQ(math.FastDiv(1000000, 7), 142857);
    // Truncation everywhere the table reaches.
    for (int d = 1; d <= 4096; d += 37)
        for (int n : {0, 1, d - 1, d, 12345678, -12345678, 2147483647})
            ASSERT_EQ(math.FastDiv(n, d), n / d) << n << " / " << d;
    EXPECT_EQ(math.FastDiv(5, 0), 0);

    EXPECT_EQ(lumora::CFMath::Sin(1024), 4096);
    EXPECT_EQ(lumora::CFMath::Cos(0), 4096);
    EXPECT_EQ(lumora::CFMath::Sin(3072), -4096);
    lumora::CFMath::Point2D out{};
    // The point lies 10 to the right of the centre; a quarter turn puts it 10 along y instead.
    lumora::CFMath::Rotate(out, {110, 50}, {100, 50}, 1024);
    EXPECT_EQ(out.x, 100);
    EXPECT_EQ(out.y, 60);

    math.SetRandomSeed(0);
    // Seed 0 does not leave the state at 0, but at the generator's multiplier.
    EXPECT_EQ(math.GetRandomSeed(), 0x5DEECE66DULL);
    // The drand48 recurrence: (seed * 0x5DEECE66D + 11) mod 2^48.
    const std::uint64_t next = (0x5DEECE66DULL * 0x5DEECE66DULL + 11) & ((1ULL << 48) - 1);
    // The 32 bits drawn are the top ones of the 48-bit state. The product above overflows 64 bits,
    // but unsigned wrapping leaves its low 48 bits correct.
    EXPECT_EQ(math.NextRandom(32), static_cast<std::int32_t>(static_cast<std::uint32_t>(next >> 16)));
    EXPECT_EQ(math.GetRandomSeed(), next);
}

TEST(FixedPoint, RandomNumbersStayInTheirRange)
{
    // Both bounds can be drawn, and the two-argument form takes them in either order.
    for (int i = 0; i < 200; ++i) {
        const int n = lumora::Math::Random(5);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 5);
        const int between = lumora::Math::Random(9, -3);
        EXPECT_GE(between, -3);
        EXPECT_LE(between, 9);
    }
    EXPECT_EQ(lumora::Math::Random(4, 4), 4);
    // A negative upper bound answers 0.
    EXPECT_EQ(lumora::Math::Random(-1), 0);
}
