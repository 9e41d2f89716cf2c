/*
 * Builds and combines the toolkit's fixed-point transforms. The axis rotations, SetTranslate and
 * the projections replace the whole matrix, translation included. RotateX, RotateY and RotateZ
 * instead build a temporary rotation and multiply it on the right, so it acts on a vector before
 * the transform already held. Each GLTMul drops the low 16 bits, so small errors add up along a
 * chain of products.
 */
#include "client/math/GLTmatrix.h"

#include "client/math/GLTFixed.h"
#include "client/math/GLTquat.h"
#include "client/math/GLTvec3D.h"

namespace {

std::int32_t wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// 1 / range, or 0 for an empty range.
std::int32_t reciprocal(std::int32_t range) { return range == 0 ? 0 : GLTInv(range); }

void clear(GLTmatrix& matrix)
{
    for (std::int32_t& entry : matrix.m)
        entry = 0;
}

} // namespace

GLTmatrix GLTmatrix::operator*(const GLTmatrix& other) const
{
    // Collected in a separate matrix because the Rotate calls assign the result over the left
    // operand, which must stay intact until the last entry is summed.
    GLTmatrix product;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            std::int64_t sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += GLTMul(m[k * 4 + r], other.m[c * 4 + k]);
            product.m[c * 4 + r] = wrap32(sum);
        }
    }
    return product;
}

void GLTmatrix::Mul(const GLTvec3D& v, GLTvec3D& out) const
{
    const GLTvec3D in = v; // out may be v
    out.x = wrap32(static_cast<std::int64_t>(GLTMul(m[0], in.x)) + GLTMul(m[4], in.y) + GLTMul(m[8], in.z) + m[12]);
    out.y = wrap32(static_cast<std::int64_t>(GLTMul(m[1], in.x)) + GLTMul(m[5], in.y) + GLTMul(m[9], in.z) + m[13]);
    out.z = wrap32(static_cast<std::int64_t>(GLTMul(m[2], in.x)) + GLTMul(m[6], in.y) + GLTMul(m[10], in.z) + m[14]);
}

void GLTmatrix::SetIdentity()
{
    clear(*this);
    m[0] = m[5] = m[10] = m[15] = GLT_ONE;
}

void GLTmatrix::SetTranslate(std::int32_t x, std::int32_t y, std::int32_t z)
{
    SetIdentity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void GLTmatrix::SetRotateX(std::int32_t angle)
{
    // With columns stored first, m[6] is the z that +y gains: a quarter turn (1024) takes +y to
    // +z.
    const std::int32_t s = GLTSin(angle), c = GLTCos(angle);
    SetIdentity();
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

void GLTmatrix::SetRotateY(std::int32_t angle)
{
    // The minus sign sits on the other side than for x and z, because a quarter turn about y takes
    // +z to +x.
    const std::int32_t s = GLTSin(angle), c = GLTCos(angle);
    SetIdentity();
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

void GLTmatrix::SetRotateZ(std::int32_t angle)
{
    const std::int32_t s = GLTSin(angle), c = GLTCos(angle);
    SetIdentity();
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
}

void GLTmatrix::RotateX(std::int32_t angle)
{
    GLTmatrix rotation;
    rotation.SetRotateX(angle);
    *this = *this * rotation;
}

void GLTmatrix::RotateY(std::int32_t angle)
{
    GLTmatrix rotation;
    rotation.SetRotateY(angle);
    *this = *this * rotation;
}

void GLTmatrix::RotateZ(std::int32_t angle)
{
    GLTmatrix rotation;
    rotation.SetRotateZ(angle);
    *this = *this * rotation;
}

void GLTmatrix::SetRotate(std::int32_t x, std::int32_t y, std::int32_t z)
{
    // Only this first call replaces the matrix; the next two multiply onto it. A vector is
    // therefore turned about z first, then y, then x.
    SetRotateX(x);
    RotateY(y);
    RotateZ(z);
}

void GLTmatrix::SetRotate(std::int32_t degrees, std::int32_t x, std::int32_t y, std::int32_t z)
{
    GLTvec3D axis(x, y, z);
    // The terms below hold only for a unit axis. A zero axis stays zero, which leaves just the
    // cosine on the first three diagonal entries.
    axis.Normalize();
    const std::int32_t angle = GLTDeg2FixedAngle(degrees);
    const std::int32_t s = GLTSin(angle), c = GLTCos(angle), t = GLT_ONE - c;
    const std::int32_t xs = GLTMul(axis.x, s), ys = GLTMul(axis.y, s), zs = GLTMul(axis.z, s);
    const std::int32_t xt = GLTMul(axis.x, t), yt = GLTMul(axis.y, t), zt = GLTMul(axis.z, t);
    clear(*this);
    m[0] = GLTMul(axis.x, xt) + c;
    m[1] = GLTMul(axis.y, xt) + zs;
    m[2] = GLTMul(axis.z, xt) - ys;
    m[4] = GLTMul(axis.x, yt) - zs;
    m[5] = GLTMul(axis.y, yt) + c;
    m[6] = GLTMul(axis.z, yt) + xs;
    m[8] = GLTMul(axis.x, zt) + ys;
    m[9] = GLTMul(axis.y, zt) - xs;
    m[10] = GLTMul(axis.z, zt) + c;
    m[15] = GLT_ONE;
}

void GLTmatrix::SetFrustrum(std::int32_t l, std::int32_t r, std::int32_t b, std::int32_t t, std::int32_t n,
                            std::int32_t f)
{
    // The reciprocals are shared by the scale and offset entries. With n = 1.0 and f = 3.0, depth
    // is 0.5, m[10] is -2.0 and m[14] is -3.0.
    const std::int32_t width = reciprocal(r - l), height = reciprocal(t - b), depth = reciprocal(f - n);
    clear(*this);
    m[0] = GLTMul(2 * n, width);
    m[5] = GLTMul(2 * n, height);
    m[8] = GLTMul(r + l, width);
    m[9] = GLTMul(t + b, height);
    m[10] = -GLTMul(f + n, depth);
    // Makes the resulting w equal to -z, which the later perspective division uses.
    m[11] = -GLT_ONE;
    // The inner product is cut to 32 bits before depth scales it, so 2 * f * n must stay below
    // 32768.0.
    m[14] = -GLTMul(GLTMul(2 * f, n), depth);
}

void GLTmatrix::SetOrtho(std::int32_t l, std::int32_t r, std::int32_t b, std::int32_t t, std::int32_t n,
                         std::int32_t f)
{
    // Rounding shows for wide ranges: for 0 to 480.0, width is 136 instead of 136.53, so m[0] is
    // 272 and the edges land at -65280 and 65280 rather than at exactly one.
    const std::int32_t width = reciprocal(r - l), height = reciprocal(t - b), depth = reciprocal(f - n);
    SetIdentity();
    m[0] = 2 * width;
    m[5] = 2 * height;
    m[10] = -2 * depth;
    m[12] = -GLTMul(r + l, width);
    m[13] = -GLTMul(t + b, height);
    m[14] = -GLTMul(f + n, depth);
}

void GLTmatrix::SetFromQuaternionAndPosition(const GLTvec4D& q, const GLTvec3D& p)
{
    q.q.Quat2Mat(*this);
    m[12] = p.x;
    m[13] = p.y;
    m[14] = p.z;
}
