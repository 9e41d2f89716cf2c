/*
 * Checks the arithmetic of the 4x4 matrix and the quaternion, together with the identity flag that
 * the matrix caches. Element access on a non-const matrix and the setters clear that flag,
 * isIdentity sets it again when the elements qualify, and products and inverses of a flagged
 * matrix reduce to copies. Helpers therefore compare either elements within a tolerance or exact
 * bits plus the flag. The quaternion tests use the matrix rotations as their reference, since both
 * must share one axis order.
 */
#include "core/matrix4.h"
#include "core/quaternion.h"
#include "engine/core/VectorExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace vuz;
using namespace vuz::core;

namespace {

// Writing through the non-const operator[] leaves the flag clear, even if the elements happen to
// form an identity. The parameter is a reference to an array of 16, so an array of another length
// does not compile.
matrix4 fromElements(const f32 (&e)[16])
{
    matrix4 m(matrix4::EM4CONST_NOTHING);
    for (u32 i = 0; i < 16; ++i)
        m[i] = e[i];
    return m;
}

// Column-major storage: translation (4, -2, 1), det 5.
const f32 kAffine[16] = {2, 1, 0, 0, 0, 1, 3, 0, 1, 0, 1, 0, 4, -2, 1, 1};
// The last column is the inverse 3x3 part applied to the negated translation, for example x =
// -(0.2 * 4 + 0.6 * -2 - 0.2 * 1) = 0.6.
const f32 kAffineInverse[16] = {0.2f, -0.2f, 0.6f, 0, 0.6f, 0.4f, -1.2f, 0, -0.2f, 0.2f, 0.4f, 0, 0.6f, 1.4f, -5.2f, 1};
// A full matrix with a non-trivial last row.
const f32 kDense[16] = {1, 2, 0, 1, 3, 1, 2, 0, 0, 1, 4, 2, 1, 0, 3, 5};

void expectElementsNear(const matrix4& expected, const matrix4& actual, f32 tolerance = 0.00001f)
{
    for (u32 i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}

// Stricter than a zero tolerance: the byte comparison tells 0.0 from -0.0, and the flags must
// agree too. The const parameters matter, because pointer() on a non-const matrix clears the flag.
void expectBitIdentical(const matrix4& expected, const matrix4& actual)
{
    EXPECT_EQ(0, std::memcmp(expected.pointer(), actual.pointer(), 16 * sizeof(f32)));
    EXPECT_EQ(expected.getDefinitelyIdentityMatrix(), actual.getDefinitelyIdentityMatrix());
}

void expectAllZero(const matrix4& m)
{
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(0.0f, m[i]) << "element " << i;
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
}

using test::expectNear;

// The setters write separate elements, so their order is free, and the last row keeps the 0, 0, 0,
// 1 of the default identity.
matrix4 rotationTranslation()
{
    matrix4 m;
    m.setRotationDegrees(vector3df(30, 40, 50));
    m.setTranslation(vector3df(1, 2, 3));
    return m;
}

} // namespace

// ---- construction and the identity flag --------------------------------------------------

TEST(MatrixTest, ConstructionKindsWithoutSource)
{
    struct Case { matrix4::eConstructor kind; bool identity; };
    // Without a source there is nothing to copy, so the copy kind gives zeros, while the
    // transposing and inverting kinds give a flagged identity. The value 6 also gives identity
    // here, but zeros when a source is passed.
    const Case cases[] = {
        {matrix4::EM4CONST_NOTHING, false},
        {matrix4::EM4CONST_COPY, false},
        {matrix4::EM4CONST_IDENTITY, true},
        {matrix4::EM4CONST_TRANSPOSED, true},
        {matrix4::EM4CONST_INVERSE, true},
        {matrix4::EM4CONST_INVERSE_TRANSPOSED, true},
        {static_cast<matrix4::eConstructor>(6), true},
    };
    for (const Case& c : cases) {
        const matrix4 m(c.kind);
        EXPECT_EQ(c.identity, m.getDefinitelyIdentityMatrix()) << "kind " << c.kind;
        for (u32 i = 0; i < 16; ++i) {
            // Indices 0, 5, 10 and 15 are the diagonal, which is where i % 5 is zero.
            const f32 expected = (c.identity && i % 5 == 0) ? 1.0f : 0.0f;
            EXPECT_EQ(expected, m[i]) << "kind " << c.kind << " element " << i;
        }
    }

    const matrix4 byDefault;
    EXPECT_TRUE(byDefault.getDefinitelyIdentityMatrix());
    EXPECT_TRUE(IdentityMatrix.getDefinitelyIdentityMatrix());
    EXPECT_TRUE(IdentityMatrix.isIdentity());
}

TEST(MatrixTest, ConstructionKindsFromSource)
{
    const matrix4 a = fromElements(kAffine);
    const matrix4 identity;

    const matrix4 copy(a, matrix4::EM4CONST_COPY);
    expectBitIdentical(a, copy);
    expectBitIdentical(identity, matrix4(identity, matrix4::EM4CONST_COPY));

    // This kind ignores the source and still yields a flagged identity.
    const matrix4 ident(a, matrix4::EM4CONST_IDENTITY);
    expectBitIdentical(identity, ident);

    const matrix4 transposed(a, matrix4::EM4CONST_TRANSPOSED);
    // Element 4 * r + c must land at 4 * c + r: the translation x of 4 moves from index 12 to
    // index 3.
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c)
            EXPECT_EQ(a[4 * r + c], transposed[4 * c + r]);
    }
    EXPECT_FALSE(transposed.getDefinitelyIdentityMatrix());
    EXPECT_TRUE(matrix4(identity, matrix4::EM4CONST_TRANSPOSED).getDefinitelyIdentityMatrix());

    const matrix4 inverse(a, matrix4::EM4CONST_INVERSE);
    expectElementsNear(fromElements(kAffineInverse), inverse);
    EXPECT_FALSE(inverse.getDefinitelyIdentityMatrix());
    expectBitIdentical(identity, matrix4(identity, matrix4::EM4CONST_INVERSE));

    // Same index swap applied to the known inverse, so its -5.2 at index 14 is expected at index
    // 11.
    const matrix4 inverseTransposed(a, matrix4::EM4CONST_INVERSE_TRANSPOSED);
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c)
            EXPECT_NEAR(kAffineInverse[4 * r + c], inverseTransposed[4 * c + r], 0.00001f);
    }
    expectBitIdentical(identity, matrix4(identity, matrix4::EM4CONST_INVERSE_TRANSPOSED));

    expectAllZero(matrix4(a, matrix4::EM4CONST_NOTHING));
    expectAllZero(matrix4(identity, static_cast<matrix4::eConstructor>(6)));
}

// A constructor cannot return a failure, so all-zero elements with a clear flag are the signal.
// getInverse behaves differently: it returns false and leaves its output alone.
TEST(MatrixTest, SingularSourceOfInverseKindsGivesZeros)
{
    matrix4 singular;
    singular[0] = 0.0000005f; // determinant 0.0000005
    expectAllZero(matrix4(singular, matrix4::EM4CONST_INVERSE));
    expectAllZero(matrix4(singular, matrix4::EM4CONST_INVERSE_TRANSPOSED));
}

TEST(MatrixTest, IdentityFlagFollowsWrites)
{
    matrix4 m(matrix4::EM4CONST_IDENTITY);
    EXPECT_TRUE(m.getDefinitelyIdentityMatrix());
    // A zero rotation leaves identity values in place, yet the flag goes, because it records that
    // a write took place and not what was written.
    m.setRotationDegrees(vector3df(0, 0, 0));
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());

    // Each writer stores the value that is already there, so the elements remain an identity and
    // the flag is the one thing that can change.
    const std::function<void(matrix4&)> writers[] = {
        [](matrix4& x) { x.setRotationRadians(vector3df(0, 0, 0)); },
        [](matrix4& x) { x.setTranslation(vector3df(0, 0, 0)); },
        [](matrix4& x) { x.setScale(vector3df(1, 1, 1)); },
        [](matrix4& x) { x.postScale(vector3df(1, 1, 1)); },
        [](matrix4& x) { x[3] = 0.0f; },
        [](matrix4& x) { x(1, 2) = 0.0f; },
        [](matrix4& x) { x.pointer()[0] = 1.0f; },
    };
    for (const auto& write : writers) {
        matrix4 flagged;
        write(flagged);
        // The flag has to be read before isIdentity runs, since that call sets it again.
        EXPECT_FALSE(flagged.getDefinitelyIdentityMatrix());
        EXPECT_TRUE(flagged.isIdentity());
        EXPECT_TRUE(flagged.getDefinitelyIdentityMatrix());
    }
}

TEST(MatrixTest, IdentityTestCachesItsAnswer)
{
    matrix4 built(matrix4::EM4CONST_NOTHING);
    built[0] = built[5] = built[10] = built[15] = 1.0f;
    EXPECT_FALSE(built.getDefinitelyIdentityMatrix());
    EXPECT_TRUE(built.isIdentity());
    EXPECT_TRUE(built.getDefinitelyIdentityMatrix());

    // Also through a constant reference.
    matrix4 viaConst(matrix4::EM4CONST_NOTHING);
    viaConst[0] = viaConst[5] = viaConst[10] = viaConst[15] = 1.0f;
    // Close enough to zero to pass as identity, so a cached flag does not promise exact elements.
    viaConst[12] = 0.0000005f;
    const matrix4& ref = viaConst;
    // The method is callable on a const matrix and still updates the flag, so a const matrix can
    // change this piece of state.
    EXPECT_TRUE(ref.isIdentity());
    EXPECT_TRUE(ref.getDefinitelyIdentityMatrix());

    struct Case { u32 index; f32 value; bool identity; };
    // A deviation of 0.00001 is refused and one of 0.0000009 accepted, on the diagonal and off it.
    // Indices 3, 7 and 15 show that the last row is tested as well.
    const Case cases[] = {
        {12, 0.00001f, false},
        {0, 1.00001f, false},
        {15, 0.99999f, false},
        {3, -0.00001f, false},
        {5, 1.0000009f, true},
        {7, -0.0000009f, true},
    };
    for (const Case& c : cases) {
        matrix4 m;
        m[c.index] = c.value;
        EXPECT_EQ(c.identity, m.isIdentity()) << "element " << c.index;
        // The write above cleared the flag, so it is true here only if isIdentity has just set it.
        EXPECT_EQ(c.identity, m.getDefinitelyIdentityMatrix()) << "element " << c.index;
    }
}

TEST(MatrixTest, ReadingThroughNonConstAccessClearsFlag)
{
    // Non-const access is treated as a write.
    matrix4 m;
    const f32 value = m[5];
    EXPECT_EQ(1.0f, value);
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());

    // On a const object the const overloads are chosen, and these leave the flag alone. Code that
    // merely reads should therefore go through a const matrix or reference to keep the shortcuts
    // that depend on it.
    const matrix4 c;
    EXPECT_EQ(1.0f, c[5]);
    EXPECT_EQ(1.0f, c(2, 2));
    EXPECT_TRUE(c.getDefinitelyIdentityMatrix());
}

TEST(MatrixTest, RowColumnAccessUsesOpenGLOrder)
{
    // Each element holds its own index, so a read through (row, column) reveals which slot it
    // used: (1, 3) is 4 * 3 + 1 = 13, the y of the translation.
    matrix4 m(matrix4::EM4CONST_NOTHING);
    for (u32 i = 0; i < 16; ++i)
        m[i] = static_cast<f32>(i);
    const matrix4& c = m;
    for (s32 row = 0; row < 4; ++row) {
        for (s32 col = 0; col < 4; ++col)
            EXPECT_EQ(static_cast<f32>(4 * col + row), c(row, col));
    }
    m(1, 3) = 99.0f;
    EXPECT_EQ(99.0f, c[13]);
    EXPECT_TRUE(m.getTranslation() == vector3df(12, 99, 14));
}

// ---- products -----------------------------------------------------------------------

TEST(MatrixTest, ProductWithFlaggedIdentityIsBitExactCopy)
{
    const matrix4 identity;
    const matrix4 m = rotationTranslation();
    // The exact copy below must come from the flagged operand alone, so m has to be unflagged.
    ASSERT_FALSE(m.getDefinitelyIdentityMatrix());

    expectBitIdentical(m, identity * m);
    expectBitIdentical(m, m * identity);

    matrix4 flaggedOther;
    // The result takes over the flag of the operand that is copied, so two flagged identities
    // multiply to a flagged one.
    expectBitIdentical(flaggedOther, identity * flaggedOther);
    EXPECT_TRUE((identity * flaggedOther).getDefinitelyIdentityMatrix());

    matrix4 a = m;
    a *= identity;
    expectBitIdentical(m, a);

    matrix4 b;
    // Here the flagged matrix is the destination, which must take on both the elements and the
    // clear flag of m.
    b *= m;
    expectBitIdentical(m, b);
}

TEST(MatrixTest, ProductAppliesRightFactorFirst)
{
    matrix4 translate;
    translate.setTranslation(vector3df(1, 2, 3));
    matrix4 scale;
    scale.setScale(vector3df(2, 2, 2));

    vector3df p(1, 1, 1);
    (translate * scale).transformVect(p);
    // Scaling runs first: (1, 1, 1) becomes (2, 2, 2) and then moves by (1, 2, 3).
    expectNear(vector3df(3, 4, 5), p);

    p.set(1, 1, 1);
    (scale * translate).transformVect(p);
    // Translation runs first: (1, 1, 1) becomes (2, 3, 4), which is then doubled.
    expectNear(vector3df(4, 6, 8), p);

    // Composition holds for full matrices too.
    const matrix4 a = fromElements(kDense);
    const matrix4 b = rotationTranslation();
    const matrix4 ab = a * b;
    EXPECT_FALSE(ab.getDefinitelyIdentityMatrix());
    vector3df viaProduct(0.5f, -1.0f, 2.0f);
    // rotateVect uses the 3x3 part alone. The two-step result agrees although a has a full last
    // row, because the last row of b is 0, 0, 0, 1 and so the translation of a does not leak into
    // the 3x3 part of the product.
    ab.rotateVect(viaProduct);
    vector3df stepwise(0.5f, -1.0f, 2.0f);
    b.rotateVect(stepwise);
    a.rotateVect(stepwise);
    expectNear(stepwise, viaProduct, 0.0001f);

    matrix4 inPlace = a;
    inPlace *= b;
    // Zero tolerance: the in-place product must give the very same values as operator*.
    expectElementsNear(ab, inPlace, 0.0f);
    EXPECT_FALSE(inPlace.getDefinitelyIdentityMatrix());

    // Squaring in place reads the old values throughout.
    matrix4 square = a;
    square *= square;
    expectElementsNear(a * a, square, 0.0f);
}

// ---- inverse ------------------------------------------------------------------------

TEST(MatrixTest, KnownInverse)
{
    const matrix4 a = fromElements(kAffine);
    matrix4 out;
    ASSERT_TRUE(a.getInverse(out));
    expectElementsNear(fromElements(kAffineInverse), out);
    // The output was default-constructed and so started out flagged; a successful inverse must
    // clear that, or later products would treat it as an identity.
    EXPECT_FALSE(out.getDefinitelyIdentityMatrix());

    const matrix4 dense = fromElements(kDense);
    ASSERT_TRUE(dense.getInverse(out));
    // No inverse is written out for this matrix, so it is multiplied back from both sides and
    // compared with the identity.
    const matrix4 product = dense * out;
    const matrix4 reverse = out * dense;
    expectElementsNear(matrix4(), product, 0.00001f);
    expectElementsNear(matrix4(), reverse, 0.00001f);

    const matrix4 rt = rotationTranslation();
    ASSERT_TRUE(rt.getInverse(out));
    expectElementsNear(matrix4(), rt * out, 0.00001f);
}

TEST(MatrixTest, NearSingularInverseFailsAndLeavesOutUntouched)
{
    struct Case { f32 scale; bool invertible; };
    // With ones elsewhere on the diagonal, the determinant equals the scale. Its magnitude is what
    // counts: 0.000001 is still refused, 0.000002 is accepted, and the sign plays no part.
    const Case cases[] = {
        {0.0000005f, false},
        {0.000001f, false},
        {0.0f, false},
        {-0.0000005f, false},
        {0.000002f, true},
        {-0.000002f, true},
    };
    for (const Case& c : cases) {
        matrix4 m;
        // This write also clears the flag; a matrix still flagged as identity would be copied
        // instead of inverted.
        m[10] = c.scale;
        // A recognisable pattern, so that a write to the output of a failed inverse would be
        // noticed.
        matrix4 out = fromElements(kDense);
        EXPECT_EQ(c.invertible, m.getInverse(out)) << c.scale;
        // The tolerance grows with the result: for a scale of 0.000002 the expected element is
        // 500000 and may be off by 5.
        if (!c.invertible)
            expectBitIdentical(fromElements(kDense), out);
        else
            EXPECT_NEAR(1.0f / c.scale, out[10], std::fabs(1.0f / c.scale) * 0.00001f);

        matrix4 inPlace = m;
        EXPECT_EQ(c.invertible, inPlace.makeInverse());
        // A failed in-place inverse must keep the old matrix, including its flag.
        if (!c.invertible)
            expectBitIdentical(m, inPlace);
    }
}

TEST(MatrixTest, InverseOfFlaggedIdentityIsACopy)
{
    const matrix4 identity;
    // Starts with unrelated contents, so the copy has to replace all elements and set the flag as
    // well.
    matrix4 out = fromElements(kDense);
    ASSERT_TRUE(identity.getInverse(out));
    expectBitIdentical(identity, out);

    matrix4 m;
    ASSERT_TRUE(m.makeInverse());
    EXPECT_TRUE(m.getDefinitelyIdentityMatrix());

    matrix4 a = fromElements(kAffine);
    ASSERT_TRUE(a.makeInverse());
    expectElementsNear(fromElements(kAffineInverse), a);
}

// ---- rotation, translation, scale ----------------------------------------------------

TEST(MatrixTest, RotationDegreesWritesOnlyTheRotationPart)
{
    matrix4 m(matrix4::EM4CONST_NOTHING);
    // Distinct fill values reveal both a stray write and a value moved to another slot.
    for (u32 i = 0; i < 16; ++i)
        m[i] = 100.0f + i;
    m.setRotationDegrees(vector3df(0, 0, 90));

    EXPECT_NEAR(0.0f, m[0], 0.000001f);
    EXPECT_NEAR(1.0f, m[1], 0.000001f);
    EXPECT_NEAR(0.0f, m[2], 0.000001f);
    EXPECT_NEAR(-1.0f, m[4], 0.000001f);
    EXPECT_NEAR(0.0f, m[5], 0.000001f);
    EXPECT_NEAR(0.0f, m[6], 0.000001f);
    // A turn about Z does not touch the third axis, so exact values are expected here. The cosine
    // of 90 degrees is not exactly zero in floating point, which is why the checks above allow a
    // margin.
    EXPECT_EQ(0.0f, m[8]);
    EXPECT_EQ(0.0f, m[9]);
    EXPECT_EQ(1.0f, m[10]);
    for (u32 i : {3u, 7u, 11u, 12u, 13u, 14u, 15u})
        EXPECT_EQ(100.0f + i, m[i]) << "element " << i;
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
}

TEST(MatrixTest, RotationMovesAxesAsExpected)
{
    struct Case { vector3df degrees; vector3df axis; vector3df rotated; };
    // In the last two rows the order matters. Y turns to Z under the X rotation, and the Z
    // rotation leaves it there; with Z first it would end at (-1, 0, 0).
    const Case cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        // X is applied first, then Y, then Z.
        {{90, 0, 90}, {0, 1, 0}, {0, 0, 1}},
        {{90, 0, 90}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        matrix4 m;
        m.setRotationDegrees(c.degrees);
        vector3df v = c.axis;
        m.rotateVect(v);
        expectNear(c.rotated, v, 0.000001f);

        matrix4 r;
        r.setRotationRadians(c.degrees * DEGTORAD);
        // Bitwise equality means the degree setter must convert with the same multiplication by
        // DEGTORAD as the line above.
        expectBitIdentical(m, r);
    }
}

TEST(MatrixTest, RotationDegreesRoundTrip)
{
    struct Case { vector3df in; vector3df out; };
    // Angles are read back in the range from 0 to 360, so -10 returns as 350.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{170, 80, 5}, {170, 80, 5}},
        {{0, 0, 180}, {0, 0, 180}},
    };
    for (const Case& c : cases) {
        matrix4 m;
        m.setRotationDegrees(c.in);
        const vector3df out = m.getRotationDegrees();
        expectNear(c.out, out, 0.001f);
    }

    // Gimbal lock and angles past 90 degrees give other angles for the same rotation.
    const vector3df ambiguous[] = {{0, 90, 30}, {20, -90, 0}, {10, 120, 30}, {200, 10, 300}};
    // The angles themselves cannot be compared here, so a second matrix is built from the
    // extracted ones and its elements are compared instead.
    for (const vector3df& in : ambiguous) {
        matrix4 m;
        m.setRotationDegrees(in);
        matrix4 rebuilt;
        rebuilt.setRotationDegrees(m.getRotationDegrees());
        expectElementsNear(m, rebuilt, 0.0001f);
    }
}

TEST(MatrixTest, TranslationAndTransforms)
{
    matrix4 m;
    m.setRotationDegrees(vector3df(0, 0, 90));
    m.setTranslation(vector3df(1, 2, 3));
    EXPECT_EQ(1.0f, m[12]);
    EXPECT_EQ(2.0f, m[13]);
    EXPECT_EQ(3.0f, m[14]);
    EXPECT_TRUE(m.getTranslation() == vector3df(1, 2, 3));

    vector3df p(1, 0, 0);
    m.transformVect(p);
    // Rotation comes first and turns (1, 0, 0) into (0, 1, 0); adding (1, 2, 3) gives (1, 3, 3).
    expectNear(vector3df(1, 3, 3), p);

    vector3df out;
    m.transformVect(out, vector3df(0, 2, 1));
    expectNear(vector3df(-1, 2, 4), out);

    vector3df d(1, 0, 0);
    // A direction is only rotated: the translation that moved the points above must have no
    // effect.
    m.rotateVect(d);
    expectNear(vector3df(0, 1, 0), d);
}

TEST(MatrixTest, PostScale)
{
    matrix4 flagged;
    flagged.postScale(vector3df(2, 3, 4));
    for (u32 i = 0; i < 16; ++i) {
        const f32 expected = i == 0 ? 2.0f : i == 5 ? 3.0f : i == 10 ? 4.0f : i == 15 ? 1.0f : 0.0f;
        EXPECT_EQ(expected, flagged[i]) << "element " << i;
    }
    EXPECT_FALSE(flagged.getDefinitelyIdentityMatrix());

    matrix4 m(matrix4::EM4CONST_NOTHING);
    for (u32 i = 0; i < 16; ++i)
        m[i] = 1.0f + i;
    m.postScale(vector3df(2, 3, 4));
    // Each factor multiplies the first three elements of one column, so the scale acts before the
    // matrix does. Element 4 goes from 5 to 15, while the translation and the last row keep their
    // values.
    const f32 factors[16] = {2, 2, 2, 1, 3, 3, 3, 1, 4, 4, 4, 1, 1, 1, 1, 1};
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ((1.0f + i) * factors[i], m[i]) << "element " << i;
}

TEST(MatrixTest, SetAndGetScale)
{
    matrix4 m(matrix4::EM4CONST_NOTHING);
    for (u32 i = 0; i < 16; ++i)
        m[i] = 50.0f;
    // Unlike postScale, this overwrites the three diagonal elements and leaves the other thirteen
    // at 50.
    m.setScale(vector3df(2, 3, 4));
    for (u32 i = 0; i < 16; ++i) {
        const f32 expected = i == 0 ? 2.0f : i == 5 ? 3.0f : i == 10 ? 4.0f : 50.0f;
        EXPECT_EQ(expected, m[i]) << "element " << i;
    }

    matrix4 rotated;
    rotated.setRotationDegrees(vector3df(20, 30, 40));
    rotated.postScale(vector3df(2, 3, 4));
    // The diagonal no longer holds the scale after a rotation: element 0 is 2 * cos 30 * cos 40,
    // about 1.33. The expected 2 is the length of the first column.
    expectNear(vector3df(2, 3, 4), rotated.getScale());
}

TEST(MatrixTest, TransposedKeepsFlag)
{
    const matrix4 a = fromElements(kDense);
    const matrix4 t = a.getTransposed();
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c)
            EXPECT_EQ(a(r, c), t(c, r));
    }
    EXPECT_FALSE(t.getDefinitelyIdentityMatrix());
    EXPECT_TRUE(matrix4().getTransposed().getDefinitelyIdentityMatrix());
}

TEST(MatrixTest, TransformBoxEnclosesTransformedCorners)
{
    matrix4 m;
    m.setRotationDegrees(vector3df(0, 0, 90));
    m.setTranslation(vector3df(10, 0, 0));
    aabbox3df box(vector3df(0, 0, 0), vector3df(1, 2, 3));
    m.transformBox(box);
    // The turn maps (x, y) to (-y, x) and the move adds 10 to x, so y from 0 to 2 becomes x from
    // 10 down to 8. Transforming the two stored corners alone would swap the x limits, so the
    // edges have to be sorted again.
    expectNear(vector3df(8, 0, 0), box.MinEdge);
    expectNear(vector3df(10, 1, 3), box.MaxEdge);

    aabbox3df untouched(vector3df(1, 2, 3), vector3df(4, 5, 6));
    matrix4().transformBox(untouched);
    EXPECT_TRUE(untouched.MinEdge == vector3df(1, 2, 3));
    EXPECT_TRUE(untouched.MaxEdge == vector3df(4, 5, 6));
}

TEST(MatrixTest, EqualityComparesElements)
{
    const matrix4 a = fromElements(kDense);
    matrix4 b = a;
    EXPECT_TRUE(a == b);
    b[7] += 1.0f;
    EXPECT_TRUE(a != b);

    matrix4 builtIdentity(matrix4::EM4CONST_NOTHING);
    builtIdentity[0] = builtIdentity[5] = builtIdentity[10] = builtIdentity[15] = 1.0f;
    // One side is unflagged and the other flagged, so equality must not take the flag into
    // account.
    EXPECT_TRUE(builtIdentity == matrix4());
}

// ---- quaternion ---------------------------------------------------------------------

namespace {

// Compares component by component, so q and -q count as different. Where the sign is free, use
// expectSameRotation.
void expectNear(const quaternion& expected, const quaternion& actual, f32 tolerance = 0.00001f)
{
    EXPECT_NEAR(expected.X, actual.X, tolerance);
    EXPECT_NEAR(expected.Y, actual.Y, tolerance);
    EXPECT_NEAR(expected.Z, actual.Z, tolerance);
    EXPECT_NEAR(expected.W, actual.W, tolerance);
}

// q and -q are the same rotation.
void expectSameRotation(const quaternion& expected, const quaternion& actual, f32 tolerance = 0.00001f)
{
    // A negative dot product means the two lie on opposite sides, so the actual value is negated
    // before comparing.
    const f32 sign = expected.dotProduct(actual) < 0.0f ? -1.0f : 1.0f;
    expectNear(expected, actual * sign, tolerance);
}

void expectBitIdentical(const quaternion& expected, const quaternion& actual)
{
    EXPECT_EQ(0, std::memcmp(&expected, &actual, sizeof(quaternion)));
}

} // namespace

TEST(QuaternionTest, DefaultIsNoRotation)
{
    const quaternion q;
    EXPECT_EQ(0.0f, q.X);
    EXPECT_EQ(0.0f, q.Y);
    EXPECT_EQ(0.0f, q.Z);
    EXPECT_EQ(1.0f, q.W);
    EXPECT_TRUE(q.getMatrix().isIdentity());
}

TEST(QuaternionTest, FromAngleAxisDoesNotNormalizeAxis)
{
    const f32 s = std::sin(PI / 4.0f);
    const f32 c = std::cos(PI / 4.0f);
    quaternion q;
    q.fromAngleAxis(PI / 2.0f, vector3df(0, 0, 1));
    expectNear(quaternion(0, 0, s, c), q, 0.0000001f);

    q.fromAngleAxis(PI / 2.0f, vector3df(0, 0, 2));
    // Half of PI / 2 goes into the sine and cosine. An axis of length 2 doubles the vector part
    // but not W, so the result is no longer a unit quaternion; callers must pass a unit axis to
    // get a pure rotation.
    expectNear(quaternion(0, 0, 2.0f * s, c), q, 0.0000001f);
}

TEST(QuaternionTest, EulerSetter)
{
    const f32 angles[] = {0.3f, -1.2f, 2.5f};
    for (f32 a : angles) {
        const quaternion q(0.0f, a, 0.0f);
        expectNear(quaternion(0, std::sin(a / 2), 0, std::cos(a / 2)), q, 0.000001f);
    }

    // Same axis order as the matrix rotation.
    const vector3df eulers[] = {{0.1f, 0.2f, 0.3f}, {1.0f, -0.5f, 2.0f}, {-2.5f, 1.2f, 0.7f}, {3.0f, 0.0f, -1.0f}};
    for (const vector3df& e : eulers) {
        matrix4 expected;
        expected.setRotationRadians(e);
        expectElementsNear(expected, quaternion(e).getMatrix(), 0.00001f);
    }
}

TEST(QuaternionTest, GetMatrixOverwritesEverything)
{
    matrix4 out;
    ASSERT_TRUE(out.getDefinitelyIdentityMatrix());
    const quaternion q(0.5f, 0.5f, 0.5f, 0.5f);
    q.getMatrix(out);
    // The output began as a flagged identity, so this shows that writing a rotation into it clears
    // the flag.
    EXPECT_FALSE(out.getDefinitelyIdentityMatrix());

    matrix4 filled(matrix4::EM4CONST_NOTHING);
    for (u32 i = 0; i < 16; ++i)
        filled[i] = 42.0f;
    q.getMatrix(filled);
    for (u32 i : {3u, 7u, 11u, 12u, 13u, 14u})
        EXPECT_EQ(0.0f, filled[i]) << "element " << i;
    EXPECT_EQ(1.0f, filled[15]);

    // (0.5, 0.5, 0.5, 0.5) cycles the axes: X -> Y -> Z -> X.
    vector3df v(1, 0, 0);
    filled.rotateVect(v);
    expectNear(vector3df(0, 1, 0), v, 0.000001f);
    // The two targets held different contents before the call, so equal results show that nothing
    // old survives.
    expectElementsNear(out, filled, 0.0f);
}

TEST(QuaternionTest, MatrixRoundTripThroughEveryBranch)
{
    struct Case { const char* branch; vector3df degrees; };
    // A half turn about X has the diagonal 1, -1, -1, so W is zero and the conversion cannot
    // divide by it; it has to start from the largest component. Half turns about X and then Y add
    // up to one about Z, hence the last row.
    const Case cases[] = {
        {"trace", {10, 20, 30}},
        {"trace", {0, 0, 0}},
        {"x largest", {180, 0, 0}},
        {"x largest", {170, 5, 5}},
        {"y largest", {0, 180, 0}},
        {"y largest", {5, 170, 5}},
        {"z largest", {0, 0, 180}},
        {"z largest", {180, 180, 0}},
    };
    for (const Case& c : cases) {
        matrix4 m;
        m.setRotationDegrees(c.degrees);
        const quaternion q(m);
        EXPECT_NEAR(1.0f, q.dotProduct(q), 0.000001f) << c.branch;
        expectElementsNear(m, q.getMatrix(), 0.00001f);

        const quaternion again(q.getMatrix());
        // The conversion back from a matrix may return either sign, as the matrix is the same for
        // both.
        expectSameRotation(q, again);
    }
}

TEST(QuaternionTest, IdentityMatrixGivesNoRotation)
{
    // The braces are needed: with matrix4() this would declare a function instead of a variable.
    const quaternion q(matrix4{});
    EXPECT_EQ(0.0f, q.X);
    EXPECT_EQ(0.0f, q.Y);
    EXPECT_EQ(0.0f, q.Z);
    EXPECT_EQ(1.0f, q.W);
}

TEST(QuaternionTest, QuaternionMatrixQuaternionRoundTrip)
{
    // With three arguments these are Euler angles, not components. An angle of 3.1 is nearly a
    // half turn and leaves W at about 0.02.
    const quaternion cases[] = {
        quaternion(0.1f, 0.2f, 0.3f),
        quaternion(2.0f, -1.0f, 0.5f),
        quaternion(0.0f, 0.0f, 3.0f),
        quaternion(3.1f, 0.0f, 0.0f),
        quaternion(0.0f, 3.1f, 0.0f),
    };
    for (const quaternion& q : cases) {
        quaternion back;
        back = q.getMatrix();
        expectSameRotation(q, back);
    }
}

TEST(QuaternionTest, NormalizeUnitIsBitExactAndScalesOthers)
{
    // Their squared lengths come out as exactly 1 in floating point, for example 4 * 0.25, so
    // normalizing must not disturb a single bit.
    const quaternion units[] = {quaternion(0, 0, 0, 1), quaternion(0.5f, 0.5f, 0.5f, 0.5f), quaternion(0, -1, 0, 0)};
    for (const quaternion& u : units) {
        quaternion q = u;
        q.normalize();
        expectBitIdentical(u, q);
    }

    quaternion q(0, 0, 0, 2);
    q.normalize();
    expectNear(quaternion(0, 0, 0, 1), q, 0.0f);

    // The squared length is 1 + 4 + 4 + 16 = 25, so each component is divided by 5.
    quaternion r(1, 2, 2, 4);
    r.normalize();
    expectNear(quaternion(0.2f, 0.4f, 0.4f, 0.8f), r, 0.000001f);

    // The zero quaternion stays zero rather than turning into NaNs.
    quaternion zero(0, 0, 0, 0);
    zero.normalize();
    expectBitIdentical(quaternion(0, 0, 0, 0), zero);
}

TEST(QuaternionTest, ProductComposesRotations)
{
    quaternion a;
    a.fromAngleAxis(0.4f, vector3df(0, 0, 1));
    quaternion b;
    b.fromAngleAxis(0.7f, vector3df(0, 0, 1));
    quaternion sum;
    sum.fromAngleAxis(1.1f, vector3df(0, 0, 1));
    // About a shared axis the angles simply add, 0.4 + 0.7 = 1.1, whichever factor comes first.
    expectNear(sum, a * b, 0.000001f);

    const quaternion p(0.3f, -0.2f, 1.0f);
    const quaternion q(-1.0f, 0.5f, 0.25f);
    // These rotations have different axes, so this comparison fixes the order: as with matrices,
    // the right factor acts first.
    expectElementsNear(p.getMatrix() * q.getMatrix(), (p * q).getMatrix(), 0.00001f);

    quaternion inPlace = p;
    inPlace *= q;
    expectNear(p * q, inPlace, 0.0f);
}

// Keys a quarter turn apart about Z: halfway is the eighth turn, of unit length.
TEST(QuaternionTest, SlerpHalfwayBetweenQuarterTurnIsUnitEighthTurn)
{
    quaternion from;
    quaternion to;
    to.fromAngleAxis(PI / 2.0f, vector3df(0.0f, 0.0f, 1.0f));
    quaternion half;
    half.slerp(from, to, 0.5f);
    quaternion expected;
    expected.fromAngleAxis(PI / 4.0f, vector3df(0.0f, 0.0f, 1.0f));
    expectNear(expected, half);
    // The plain midpoint of the two keys would have a squared length of about 0.85, so averaging
    // without further work would fail here.
    EXPECT_NEAR(1.0f, half.dotProduct(half), 0.00001f);
}

// -q is q: the path goes the short way, not round the far side.
TEST(QuaternionTest, SlerpWithNegativeDotTakesShortArc)
{
    quaternion from;
    quaternion to;
    to.fromAngleAxis(PI / 2.0f, vector3df(0.0f, 0.0f, 1.0f));
    quaternion half;
    // Negating the start makes the dot product about -0.71. Without a sign change, the halfway
    // point would be a turn of 225 degrees instead of 45.
    half.slerp(from * -1.0f, to, 0.5f);
    quaternion expected;
    expected.fromAngleAxis(PI / 4.0f, vector3df(0.0f, 0.0f, 1.0f));
    expectSameRotation(expected, half);
    // Both signs give the same rotation, so this pins which key is flipped: the start is brought
    // to the side of the end. Flipping the end instead would make W about -0.92.
    EXPECT_GT(half.W, 0.0f);
}

// Closer than the sine formula's limit (dot above 0.95): a normalised straight line.
TEST(QuaternionTest, SlerpOfCloseRotationsIsNormalisedLerp)
{
    quaternion from;
    quaternion to;
    to.fromAngleAxis(0.2f, vector3df(1.0f, 0.0f, 0.0f));
    // The dot product is the cosine of half the angle, cos 0.1 or about 0.995. The assertion
    // guards the precondition for comparing with a straight line.
    ASSERT_GT(from.dotProduct(to), 0.95f);
    quaternion result;
    result.slerp(from, to, 0.25f);
    quaternion lerp = from * 0.75f + to * 0.25f;
    lerp.normalize();
    expectNear(lerp, result);
    const struct
    {
        f32 t;
        // Refers to the local keys instead of copying them; both outlive the array.
        const quaternion& expected;
    } ends[] = {{0.0f, from}, {1.0f, to}};
    for (const auto& end : ends) {
        // At 0 and 1 the path must meet its keys.
        result.slerp(from, to, end.t);
        expectNear(end.expected, result);
    }
}
