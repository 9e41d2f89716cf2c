#pragma once

#include "core/matrix4.h"
#include "core/vector3d.h"
#include "core/vuzMath.h"

namespace vuz {
namespace core {

// Rotation quaternion; W is the scalar part.
class quaternion
{
public:
    quaternion() : X(0.0f), Y(0.0f), Z(0.0f), W(1.0f) {}
    quaternion(f32 x, f32 y, f32 z, f32 w) : X(x), Y(y), Z(z), W(w) {}
    // Euler angles in radians.
    quaternion(f32 x, f32 y, f32 z) { set(x, y, z); }
    explicit quaternion(const vector3df& euler) { set(euler.X, euler.Y, euler.Z); }
    explicit quaternion(const matrix4& mat) { *this = mat; }

    bool operator==(const quaternion& other) const
    {
        return equals(X, other.X) && equals(Y, other.Y) && equals(Z, other.Z) && equals(W, other.W);
    }
    bool operator!=(const quaternion& other) const { return !(*this == other); }

    // Hamilton product: rotating by a * b rotates by b first, then by a, like
    // the matrix product of their matrices.
    quaternion operator*(const quaternion& o) const
    {
        return quaternion(W * o.X + X * o.W + Y * o.Z - Z * o.Y,
                          W * o.Y - X * o.Z + Y * o.W + Z * o.X,
                          W * o.Z + X * o.Y - Y * o.X + Z * o.W,
                          W * o.W - X * o.X - Y * o.Y - Z * o.Z);
    }
    quaternion& operator*=(const quaternion& o) { return *this = *this * o; }

    quaternion operator*(f32 s) const { return quaternion(X * s, Y * s, Z * s, W * s); }
    quaternion operator+(const quaternion& o) const { return quaternion(X + o.X, Y + o.Y, Z + o.Z, W + o.W); }

    f32 dotProduct(const quaternion& o) const { return X * o.X + Y * o.Y + Z * o.Z + W * o.W; }

    quaternion& set(f32 x, f32 y, f32 z, f32 w)
    {
        X = x;
        Y = y;
        Z = z;
        W = w;
        return *this;
    }

    // Euler angles in radians, same axis order as CMatrix4::setRotationRadians.
    quaternion& set(f32 x, f32 y, f32 z)
    {
        const f64 halfX = x * 0.5;
        const f64 halfY = y * 0.5;
        const f64 halfZ = z * 0.5;
        const f64 sr = std::sin(halfX);
        const f64 cr = std::cos(halfX);
        const f64 sp = std::sin(halfY);
        const f64 cp = std::cos(halfY);
        const f64 sy = std::sin(halfZ);
        const f64 cy = std::cos(halfZ);

        const f64 cpcy = cp * cy;
        const f64 spcy = sp * cy;
        const f64 cpsy = cp * sy;
        const f64 spsy = sp * sy;

        X = static_cast<f32>(sr * cpcy - cr * spsy);
        Y = static_cast<f32>(cr * spcy + sr * cpsy);
        Z = static_cast<f32>(cr * cpsy - sr * spcy);
        W = static_cast<f32>(cr * cpcy + sr * spsy);
        return normalize();
    }

    quaternion& set(const vector3df& euler) { return set(euler.X, euler.Y, euler.Z); }

    // From a rotation matrix: the trace method, falling back on the largest
    // diagonal element. The branches produce the conjugate, hence the final negation.
    quaternion& operator=(const matrix4& m)
    {
        const f32 diag = m[0] + m[5] + m[10];
        if (diag > 0.0f) {
            const f32 s = std::sqrt(diag + 1.0f);
            const f32 h = 0.5f / s;
            W = s * 0.5f;
            X = (m[9] - m[6]) * h;
            Y = (m[2] - m[8]) * h;
            Z = (m[4] - m[1]) * h;
        } else if (m[0] > m[5] && m[0] > m[10]) {
            const f32 s = std::sqrt(1.0f + m[0] - m[5] - m[10]);
            const f32 h = 0.5f / s;
            X = s * 0.5f;
            Y = (m[1] + m[4]) * h;
            Z = (m[8] + m[2]) * h;
            W = (m[9] - m[6]) * h;
        } else if (m[5] > m[10]) {
            const f32 s = std::sqrt(1.0f + m[5] - m[0] - m[10]);
            const f32 h = 0.5f / s;
            Y = s * 0.5f;
            X = (m[1] + m[4]) * h;
            Z = (m[6] + m[9]) * h;
            W = (m[2] - m[8]) * h;
        } else {
            const f32 s = std::sqrt(1.0f + m[10] - m[0] - m[5]);
            const f32 h = 0.5f / s;
            Z = s * 0.5f;
            X = (m[2] + m[8]) * h;
            Y = (m[6] + m[9]) * h;
            W = (m[4] - m[1]) * h;
        }

        X = -X;
        Y = -Y;
        Z = -Z;
        return normalize();
    }

    // The axis is used as given, not normalized.
    quaternion& fromAngleAxis(f32 angle, const vector3df& axis)
    {
        const f32 halfAngle = 0.5f * angle;
        const f32 s = std::sin(halfAngle);
        W = std::cos(halfAngle);
        X = s * axis.X;
        Y = s * axis.Y;
        Z = s * axis.Z;
        return *this;
    }

    void getMatrix(matrix4& out) const
    {
        out[0] = 1.0f - 2.0f * Y * Y - 2.0f * Z * Z;
        out[1] = 2.0f * X * Y + 2.0f * Z * W;
        out[2] = 2.0f * X * Z - 2.0f * Y * W;
        out[3] = 0.0f;

        out[4] = 2.0f * X * Y - 2.0f * Z * W;
        out[5] = 1.0f - 2.0f * X * X - 2.0f * Z * Z;
        out[6] = 2.0f * Y * Z + 2.0f * X * W;
        out[7] = 0.0f;

        out[8] = 2.0f * X * Z + 2.0f * Y * W;
        out[9] = 2.0f * Y * Z - 2.0f * X * W;
        out[10] = 1.0f - 2.0f * X * X - 2.0f * Y * Y;
        out[11] = 0.0f;

        out[12] = 0.0f;
        out[13] = 0.0f;
        out[14] = 0.0f;
        out[15] = 1.0f;
        out.setDefinitelyIdentityMatrix(false);
    }

    matrix4 getMatrix() const
    {
        matrix4 m(matrix4::EM4CONST_NOTHING);
        getMatrix(m);
        return m;
    }

    // From q1 towards q2 by t along the shorter arc. Close rotations take a
    // normalised straight line, where the sine formula loses precision.
    quaternion& slerp(quaternion q1, const quaternion& q2, f32 t)
    {
        f32 d = q1.dotProduct(q2);
        if (d < 0.0f) {
            q1 = q1 * -1.0f;
            d = -d;
        }
        if (1.0f - d >= 0.05f) {
            const f32 theta = std::acos(d);
            const f32 invSin = 1.0f / std::sin(theta);
            return *this = q1 * (std::sin(theta * (1.0f - t)) * invSin) + q2 * (std::sin(theta * t) * invSin);
        }
        *this = q1 * (1.0f - t) + q2 * t;
        return normalize();
    }

    // A norm of exactly 1 leaves the values bit for bit; the zero quaternion,
    // which has no direction, is left as it is instead of turning into NaNs.
    quaternion& normalize()
    {
        const f32 n = X * X + Y * Y + Z * Z + W * W;
        if (n == 1.0f || n == 0.0f)
            return *this;
        const f32 inv = 1.0f / std::sqrt(n);
        X *= inv;
        Y *= inv;
        Z *= inv;
        W *= inv;
        return *this;
    }

    f32 X;
    f32 Y;
    f32 Z;
    f32 W;
};

} // namespace core
} // namespace vuz
