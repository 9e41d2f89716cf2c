/*
 * Turns quaternions into rotations, normalizes them and blends between two of them. Both
 * SetInterpolFast overloads follow the same path: copy an end as it is, or else weight the two
 * inputs, flip one if needed, and normalize the sum. The Q15 overload brings its inputs to 16.16
 * on the way, so the results of both have the same scale.
 */
#include "client/math/GLTquat.h"

#include "client/math/GLTFixed.h"
#include "client/math/GLTmatrix.h"

namespace {

// Q15 to 16.16.
GLTquat widen(const GLTquat16& q)
{
    return GLTquat{2 * q.x, 2 * q.y, 2 * q.z, 2 * q.w};
}

std::int32_t sum32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

std::int32_t mulQ15(std::int32_t q15, std::int32_t weight)
{
    // Shifting by 15 instead of 16 turns Q15 into 16.16 while weighting: 16384 (0.5) with weight
    // 65536 gives 32768.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(q15) * weight) >> 15);
}

} // namespace

void GLTquat::Quat2Mat(GLTmatrix& m) const
{
    // The diagonal uses all four squares instead of assuming they sum to one, so a quaternion of
    // another length scales the rotation by its squared length. For z = w = 46341, a quarter turn
    // about z, word 0 is 0 and word 1 is 65536.
    const std::int32_t xx = GLTMul(x, x), yy = GLTMul(y, y), zz = GLTMul(z, z), ww = GLTMul(w, w);
    const std::int32_t xy = GLTMul(x, y), xz = GLTMul(x, z), yz = GLTMul(y, z);
    const std::int32_t xw = GLTMul(x, w), yw = GLTMul(y, w), zw = GLTMul(z, w);
    m.m[0] = ww + xx - yy - zz;
    m.m[1] = 2 * (xy + zw);
    m.m[2] = 2 * (xz - yw);
    m.m[3] = 2 * (xy - zw);
    m.m[4] = ww - xx + yy - zz;
    m.m[5] = 2 * (yz + xw);
    m.m[6] = 2 * (xz + yw);
    m.m[7] = 2 * (yz - xw);
    m.m[8] = ww - xx - yy + zz;
    m.m[9] = m.m[10] = m.m[11] = 0;
}

std::int32_t GLTquat::Length() const
{
    const std::int32_t squared = sum32(static_cast<std::int64_t>(GLTMul(x, x)) + GLTMul(y, y) + GLTMul(z, z)
                                       + GLTMul(w, w));
    return squared == 0 ? 0 : GLTSqrt(squared);
}

void GLTquat::Normalize()
{
    const std::int32_t length = Length();
    // Length is also 0 when every component is nearer zero than 256, as those squares vanish in
    // 16.16. Such a quaternion stays as it is, which avoids scaling by a meaningless reciprocal.
    if (length == 0 || length == GLT_ONE)
        return;
    const std::int32_t scale = GLTInv(length);
    x = GLTMul(x, scale);
    y = GLTMul(y, scale);
    z = GLTMul(z, scale);
    w = GLTMul(w, scale);
}

void GLTquat::SetInterpolFast(const GLTquat& a, const GLTquat& b, std::int32_t t)
{
    // The ends are copied without normalizing, so they come out bit for bit as given.
    if (t == 0) {
        *this = a;
        return;
    }
    if (t == GLT_ONE) {
        *this = b;
        return;
    }
    const std::int64_t dot = static_cast<std::int64_t>(GLTMul(a.x, b.x)) + GLTMul(a.y, b.y) + GLTMul(a.z, b.z)
        + GLTMul(a.w, b.w);
    const std::int32_t wa = GLT_ONE - t;
    // q and -q are the same rotation, so a negative dot flips b's weight to take the shorter way.
    // For unit inputs the sum then stays at least about 0.7 long and cannot cancel to zero.
    const std::int32_t wb = dot < 0 ? -t : t;
    x = GLTMul(a.x, wa) + GLTMul(b.x, wb);
    y = GLTMul(a.y, wa) + GLTMul(b.y, wb);
    z = GLTMul(a.z, wa) + GLTMul(b.z, wb);
    w = GLTMul(a.w, wa) + GLTMul(b.w, wb);
    Normalize();
}

void GLTquat::SetInterpolFast(const GLTquat16& a, const GLTquat16& b, std::int32_t t)
{
    if (t == 0) {
        *this = widen(a);
        return;
    }
    if (t == GLT_ONE) {
        *this = widen(b);
        return;
    }
    // Only the sign matters here, so the products stay unshifted. Four of them can reach 2^32,
    // hence the 64-bit sum.
    const std::int64_t dot = static_cast<std::int64_t>(a.x) * b.x + static_cast<std::int64_t>(a.y) * b.y
        + static_cast<std::int64_t>(a.z) * b.z + static_cast<std::int64_t>(a.w) * b.w;
    const std::int32_t wa = GLT_ONE - t;
    const std::int32_t wb = dot < 0 ? -t : t;
    x = mulQ15(a.x, wa) + mulQ15(b.x, wb);
    y = mulQ15(a.y, wa) + mulQ15(b.y, wb);
    z = mulQ15(a.z, wa) + mulQ15(b.z, wb);
    w = mulQ15(a.w, wa) + mulQ15(b.w, wb);
    Normalize();
}
