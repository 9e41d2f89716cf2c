#pragma once

#include "core/aabbox3d.h"
#include "core/vector3d.h"
#include "core/vuzMath.h"

namespace vuz {
namespace core {

// 4x4 matrix in OpenGL element order: element (row r, column c) is M[4c + r],
// and M[12], M[13], M[14] hold the translation. The identity flag promises an
// identity when set (and promises nothing when clear); it lets products and
// inverses with untransformed objects be skipped.
template <class T>
class CMatrix4
{
public:
    enum eConstructor
    {
        EM4CONST_NOTHING = 0,
        EM4CONST_COPY = 1,
        EM4CONST_IDENTITY = 2,
        EM4CONST_TRANSPOSED = 3,
        EM4CONST_INVERSE = 4,
        EM4CONST_INVERSE_TRANSPOSED = 5
    };

    constexpr CMatrix4() : CMatrix4(EM4CONST_IDENTITY) {}

    // Kinds 0 and 1 have nothing to start from; their elements are zeros
    // rather than left unset, so that copying such a matrix is well defined.
    constexpr explicit CMatrix4(eConstructor constructor) : M{}, definitelyIdentityMatrix(false)
    {
        if (constructor >= EM4CONST_IDENTITY) {
            M[0] = M[5] = M[10] = M[15] = static_cast<T>(1);
            definitelyIdentityMatrix = true;
        }
    }

    CMatrix4(const CMatrix4<T>& other) = default;
    CMatrix4<T>& operator=(const CMatrix4<T>& other) = default;

    // A singular source of the inverse kinds leaves sixteen zeros.
    CMatrix4(const CMatrix4<T>& other, eConstructor constructor) : M{}, definitelyIdentityMatrix(false)
    {
        switch (constructor) {
        case EM4CONST_COPY:
            *this = other;
            break;
        case EM4CONST_IDENTITY:
            makeIdentity();
            break;
        case EM4CONST_TRANSPOSED:
            other.getTransposed(*this);
            break;
        case EM4CONST_INVERSE:
            other.getInverse(*this);
            break;
        case EM4CONST_INVERSE_TRANSPOSED: {
            const CMatrix4<T> inverse(other, EM4CONST_INVERSE);
            inverse.getTransposed(*this);
            break;
        }
        default:
            break;
        }
    }

    // Non-const access counts as a write, even when only reading.
    T& operator()(s32 row, s32 col)
    {
        definitelyIdentityMatrix = false;
        return M[col * 4 + row];
    }
    const T& operator()(s32 row, s32 col) const { return M[col * 4 + row]; }

    T& operator[](u32 index)
    {
        definitelyIdentityMatrix = false;
        return M[index];
    }
    const T& operator[](u32 index) const { return M[index]; }

    const T* pointer() const { return M; }
    T* pointer()
    {
        definitelyIdentityMatrix = false;
        return M;
    }

    bool getDefinitelyIdentityMatrix() const { return definitelyIdentityMatrix; }
    void setDefinitelyIdentityMatrix(bool isDefinitelyIdentityMatrix)
    {
        definitelyIdentityMatrix = isDefinitelyIdentityMatrix;
    }

    bool operator==(const CMatrix4<T>& other) const
    {
        if (definitelyIdentityMatrix && other.definitelyIdentityMatrix)
            return true;
        for (u32 i = 0; i < 16; ++i) {
            if (M[i] != other.M[i])
                return false;
        }
        return true;
    }
    bool operator!=(const CMatrix4<T>& other) const { return !(*this == other); }

    // Transforming by a * b transforms by b first, then by a.
    CMatrix4<T> operator*(const CMatrix4<T>& other) const
    {
        if (definitelyIdentityMatrix)
            return other;
        if (other.definitelyIdentityMatrix)
            return *this;
        CMatrix4<T> result(EM4CONST_NOTHING);
        multiply(M, other.M, result.M);
        return result;
    }

    CMatrix4<T>& operator*=(const CMatrix4<T>& other)
    {
        if (other.definitelyIdentityMatrix)
            return *this;
        if (definitelyIdentityMatrix)
            return *this = other;
        T product[16];
        multiply(M, other.M, product);
        for (u32 i = 0; i < 16; ++i)
            M[i] = product[i];
        definitelyIdentityMatrix = false;
        return *this;
    }

    CMatrix4<T>& makeIdentity()
    {
        for (u32 i = 0; i < 16; ++i)
            M[i] = static_cast<T>(0);
        M[0] = M[5] = M[10] = M[15] = static_cast<T>(1);
        definitelyIdentityMatrix = true;
        return *this;
    }

    // A positive answer is remembered in the flag, also on constant matrices.
    bool isIdentity() const
    {
        if (definitelyIdentityMatrix)
            return true;
        for (u32 i = 0; i < 16; ++i) {
            const T expected = (i % 5 == 0) ? static_cast<T>(1) : static_cast<T>(0);
            if (!equals(M[i], expected))
                return false;
        }
        definitelyIdentityMatrix = true;
        return true;
    }

    // Only the 3x3 rotation part is written; translation and the last row keep their values.
    CMatrix4<T>& setRotationRadians(const vector3d<T>& rotation)
    {
        const f64 cr = std::cos(static_cast<f64>(rotation.X));
        const f64 sr = std::sin(static_cast<f64>(rotation.X));
        const f64 cp = std::cos(static_cast<f64>(rotation.Y));
        const f64 sp = std::sin(static_cast<f64>(rotation.Y));
        const f64 cy = std::cos(static_cast<f64>(rotation.Z));
        const f64 sy = std::sin(static_cast<f64>(rotation.Z));

        M[0] = static_cast<T>(cp * cy);
        M[1] = static_cast<T>(cp * sy);
        M[2] = static_cast<T>(-sp);

        const f64 srsp = sr * sp;
        const f64 crsp = cr * sp;

        M[4] = static_cast<T>(srsp * cy - cr * sy);
        M[5] = static_cast<T>(srsp * sy + cr * cy);
        M[6] = static_cast<T>(sr * cp);

        M[8] = static_cast<T>(crsp * cy + sr * sy);
        M[9] = static_cast<T>(crsp * sy - sr * cy);
        M[10] = static_cast<T>(cr * cp);

        definitelyIdentityMatrix = false;
        return *this;
    }

    CMatrix4<T>& setRotationDegrees(const vector3d<T>& rotation)
    {
        return setRotationRadians(rotation * DEGTORAD);
    }

    // Euler angles in degrees, each in [0, 360); meaningful for unscaled rotations only.
    vector3d<T> getRotationDegrees() const
    {
        // Rounding can push the sine just past 1.
        const f64 sinY = clamp(static_cast<f64>(M[2]), -1.0, 1.0);
        const f64 y = -std::asin(sinY);
        const f64 c = std::cos(y);
        f64 x;
        f64 z;
        if (std::fabs(c) > 1e-8) {
            x = std::atan2(M[6] / c, M[10] / c);
            z = std::atan2(M[1] / c, M[0] / c);
        } else {
            x = 0.0;
            z = std::atan2(-static_cast<f64>(M[4]), static_cast<f64>(M[5]));
        }

        f64 degrees[3] = {x * RADTODEG64, y * RADTODEG64, z * RADTODEG64};
        for (f64& d : degrees) {
            if (d < 0.0)
                d += 360.0;
        }
        return vector3d<T>(static_cast<T>(degrees[0]), static_cast<T>(degrees[1]), static_cast<T>(degrees[2]));
    }

    CMatrix4<T>& setTranslation(const vector3d<T>& translation)
    {
        M[12] = translation.X;
        M[13] = translation.Y;
        M[14] = translation.Z;
        definitelyIdentityMatrix = false;
        return *this;
    }

    vector3d<T> getTranslation() const { return vector3d<T>(M[12], M[13], M[14]); }

    // Writes the diagonal only.
    CMatrix4<T>& setScale(const vector3d<T>& scale)
    {
        M[0] = scale.X;
        M[5] = scale.Y;
        M[10] = scale.Z;
        definitelyIdentityMatrix = false;
        return *this;
    }

    // Lengths of the transformed axes, so always positive.
    vector3d<T> getScale() const
    {
        return vector3d<T>(vector3d<T>(M[0], M[1], M[2]).getLength(),
                           vector3d<T>(M[4], M[5], M[6]).getLength(),
                           vector3d<T>(M[8], M[9], M[10]).getLength());
    }

    CMatrix4<T>& postScale(const vector3d<T>& scale)
    {
        if (definitelyIdentityMatrix) {
            M[0] = scale.X;
            M[5] = scale.Y;
            M[10] = scale.Z;
        } else {
            M[0] *= scale.X;
            M[1] *= scale.X;
            M[2] *= scale.X;
            M[4] *= scale.Y;
            M[5] *= scale.Y;
            M[6] *= scale.Y;
            M[8] *= scale.Z;
            M[9] *= scale.Z;
            M[10] *= scale.Z;
        }
        definitelyIdentityMatrix = false;
        return *this;
    }

    void transformVect(vector3d<T>& vect) const
    {
        const vector3d<T> in(vect);
        transformVect(vect, in);
    }

    void transformVect(vector3d<T>& out, const vector3d<T>& in) const
    {
        out.X = in.X * M[0] + in.Y * M[4] + in.Z * M[8] + M[12];
        out.Y = in.X * M[1] + in.Y * M[5] + in.Z * M[9] + M[13];
        out.Z = in.X * M[2] + in.Y * M[6] + in.Z * M[10] + M[14];
    }

    void rotateVect(vector3d<T>& vect) const
    {
        const vector3d<T> in(vect);
        rotateVect(vect, in);
    }

    void rotateVect(vector3d<T>& out, const vector3d<T>& in) const
    {
        out.X = in.X * M[0] + in.Y * M[4] + in.Z * M[8];
        out.Y = in.X * M[1] + in.Y * M[5] + in.Z * M[9];
        out.Z = in.X * M[2] + in.Y * M[6] + in.Z * M[10];
    }

    // Axis-aligned box around the transformed box: per axis the translation plus
    // the smaller (for the minimum) or larger (for the maximum) of each product.
    void transformBox(aabbox3d<T>& box) const
    {
        if (definitelyIdentityMatrix)
            return;

        const T oldMin[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
        const T oldMax[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
        T newMin[3];
        T newMax[3];
        for (u32 i = 0; i < 3; ++i) {
            newMin[i] = newMax[i] = M[12 + i];
            for (u32 j = 0; j < 3; ++j) {
                const T a = M[4 * j + i] * oldMin[j];
                const T b = M[4 * j + i] * oldMax[j];
                newMin[i] += a < b ? a : b;
                newMax[i] += a < b ? b : a;
            }
        }
        box.MinEdge.set(newMin[0], newMin[1], newMin[2]);
        box.MaxEdge.set(newMax[0], newMax[1], newMax[2]);
    }

    CMatrix4<T> getTransposed() const
    {
        CMatrix4<T> t(EM4CONST_NOTHING);
        getTransposed(t);
        return t;
    }

    // The flag carries over: the transposed identity is the identity.
    void getTransposed(CMatrix4<T>& out) const
    {
        for (u32 c = 0; c < 4; ++c) {
            for (u32 r = 0; r < 4; ++r)
                out.M[4 * c + r] = M[4 * r + c];
        }
        out.definitelyIdentityMatrix = definitelyIdentityMatrix;
    }

    // Cofactor inverse. Near-singular matrices (|det| <= 0.000001) fail and leave out untouched.
    bool getInverse(CMatrix4<T>& out) const
    {
        if (definitelyIdentityMatrix) {
            out = *this;
            return true;
        }

        // Inverting the storage as a row-major array is enough: the inverse of
        // the transpose is the transpose of the inverse.
        const T* m = M;
        const T s0 = m[0] * m[5] - m[4] * m[1];
        const T s1 = m[0] * m[6] - m[4] * m[2];
        const T s2 = m[0] * m[7] - m[4] * m[3];
        const T s3 = m[1] * m[6] - m[5] * m[2];
        const T s4 = m[1] * m[7] - m[5] * m[3];
        const T s5 = m[2] * m[7] - m[6] * m[3];

        const T c5 = m[10] * m[15] - m[14] * m[11];
        const T c4 = m[9] * m[15] - m[13] * m[11];
        const T c3 = m[9] * m[14] - m[13] * m[10];
        const T c2 = m[8] * m[15] - m[12] * m[11];
        const T c1 = m[8] * m[14] - m[12] * m[10];
        const T c0 = m[8] * m[13] - m[12] * m[9];

        const T det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
        if (std::fabs(det) <= static_cast<T>(ROUNDING_ERROR_f32))
            return false;

        T r[16];
        r[0] = m[5] * c5 - m[6] * c4 + m[7] * c3;
        r[1] = -m[1] * c5 + m[2] * c4 - m[3] * c3;
        r[2] = m[13] * s5 - m[14] * s4 + m[15] * s3;
        r[3] = -m[9] * s5 + m[10] * s4 - m[11] * s3;

        r[4] = -m[4] * c5 + m[6] * c2 - m[7] * c1;
        r[5] = m[0] * c5 - m[2] * c2 + m[3] * c1;
        r[6] = -m[12] * s5 + m[14] * s2 - m[15] * s1;
        r[7] = m[8] * s5 - m[10] * s2 + m[11] * s1;

        r[8] = m[4] * c4 - m[5] * c2 + m[7] * c0;
        r[9] = -m[0] * c4 + m[1] * c2 - m[3] * c0;
        r[10] = m[12] * s4 - m[13] * s2 + m[15] * s0;
        r[11] = -m[8] * s4 + m[9] * s2 - m[11] * s0;

        r[12] = -m[4] * c3 + m[5] * c1 - m[6] * c0;
        r[13] = m[0] * c3 - m[1] * c1 + m[2] * c0;
        r[14] = -m[12] * s3 + m[13] * s1 - m[14] * s0;
        r[15] = m[8] * s3 - m[9] * s1 + m[10] * s0;

        for (u32 i = 0; i < 16; ++i)
            out.M[i] = r[i] / det;
        out.definitelyIdentityMatrix = definitelyIdentityMatrix;
        return true;
    }

    // Keeps the matrix as it is when it has no inverse.
    bool makeInverse()
    {
        CMatrix4<T> inverse(EM4CONST_NOTHING);
        if (!getInverse(inverse))
            return false;
        *this = inverse;
        return true;
    }

private:
    // out[4c + r] = sum over k of a[4k + r] * b[4c + k]; out must not alias a or b.
    static void multiply(const T* a, const T* b, T* out)
    {
        for (u32 c = 0; c < 4; ++c) {
            for (u32 r = 0; r < 4; ++r) {
                out[4 * c + r] = a[r] * b[4 * c] + a[4 + r] * b[4 * c + 1] + a[8 + r] * b[4 * c + 2] +
                                 a[12 + r] * b[4 * c + 3];
            }
        }
    }

    T M[16];
    mutable bool definitelyIdentityMatrix;
};

typedef CMatrix4<f32> matrix4;

// Shared identity; constant-initialized, so usable from other static initializers.
inline const matrix4 IdentityMatrix(matrix4::EM4CONST_IDENTITY);

} // namespace core
} // namespace vuz
