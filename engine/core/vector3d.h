/*
 * Does arithmetic on three-component vectors of a numeric type T. Operators between two vectors
 * pair up matching components, while those taking a scalar apply it to X, Y and Z and convert each
 * result back to T. Binary operators return a new vector; the compound ones, set and normalize
 * change the object in place and return it, so calls can be chained. Converting to an integer T
 * drops the fraction, which affects scaling and lengths on vector3di.
 */
#pragma once

#include "core/vuzMath.h"

namespace vuz {
namespace core {

template <class T>
class vector3d
{
public:
    vector3d() : X(0), Y(0), Z(0) {}
    vector3d(T nx, T ny, T nz) : X(nx), Y(ny), Z(nz) {}

    vector3d<T> operator-() const { return vector3d<T>(-X, -Y, -Z); }

    vector3d<T> operator+(const vector3d<T>& o) const { return vector3d<T>(X + o.X, Y + o.Y, Z + o.Z); }
    vector3d<T> operator-(const vector3d<T>& o) const { return vector3d<T>(X - o.X, Y - o.Y, Z - o.Z); }
    vector3d<T> operator*(const vector3d<T>& o) const { return vector3d<T>(X * o.X, Y * o.Y, Z * o.Z); }
    // With an integer T, no component of o may be zero.
    vector3d<T> operator/(const vector3d<T>& o) const { return vector3d<T>(X / o.X, Y / o.Y, Z / o.Z); }

    vector3d<T>& operator+=(const vector3d<T>& o) { X += o.X; Y += o.Y; Z += o.Z; return *this; }
    vector3d<T>& operator-=(const vector3d<T>& o) { X -= o.X; Y -= o.Y; Z -= o.Z; return *this; }
    vector3d<T>& operator*=(const vector3d<T>& o) { X *= o.X; Y *= o.Y; Z *= o.Z; return *this; }
    vector3d<T>& operator/=(const vector3d<T>& o) { X /= o.X; Y /= o.Y; Z /= o.Z; return *this; }

    template <class S, EnableIfScalar<S> = 0>
    vector3d<T> operator*(S s) const
    {
        // The cast comes after the multiplication, so a fractional factor works on integers: (3,
        // 5, 7) * 0.5 gives 1.5, 2.5, 3.5 and ends as (1, 2, 3).
        return vector3d<T>(static_cast<T>(X * s), static_cast<T>(Y * s), static_cast<T>(Z * s));
    }

    template <class S, EnableIfScalar<S> = 0>
    vector3d<T> operator/(S s) const
    {
        return vector3d<T>(static_cast<T>(X / s), static_cast<T>(Y / s), static_cast<T>(Z / s));
    }

    template <class S, EnableIfScalar<S> = 0>
    vector3d<T>& operator*=(S s)
    {
        X = static_cast<T>(X * s);
        Y = static_cast<T>(Y * s);
        Z = static_cast<T>(Z * s);
        return *this;
    }

    template <class S, EnableIfScalar<S> = 0>
    vector3d<T>& operator/=(S s)
    {
        X = static_cast<T>(X / s);
        Y = static_cast<T>(Y / s);
        Z = static_cast<T>(Z / s);
        return *this;
    }

    bool operator==(const vector3d<T>& o) const
    {
        return equals(X, o.X) && equals(Y, o.Y) && equals(Z, o.Z);
    }
    bool operator!=(const vector3d<T>& o) const { return !(*this == o); }

    // Not an ordering of all vectors: every component must be smaller.
    bool operator<(const vector3d<T>& o) const { return X < o.X && Y < o.Y && Z < o.Z; }

    vector3d<T>& set(T nx, T ny, T nz) { X = nx; Y = ny; Z = nz; return *this; }

    // For an integer T the root is cut to a whole number: (1, 1, 1) gives 1, not 1.73. Comparing
    // getLengthSQ values avoids both the root and that loss.
    T getLength() const { return static_cast<T>(std::sqrt(X * X + Y * Y + Z * Z)); }
    T getLengthSQ() const { return X * X + Y * Y + Z * Z; }
    T getDistanceFrom(const vector3d<T>& o) const { return (*this - o).getLength(); }

    T dotProduct(const vector3d<T>& o) const { return X * o.X + Y * o.Y + Z * o.Z; }

    vector3d<T> crossProduct(const vector3d<T>& o) const
    {
        // The order of the operands matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and
        // swapping them flips the sign.
        return vector3d<T>(Y * o.Z - Z * o.Y, Z * o.X - X * o.Z, X * o.Y - Y * o.X);
    }

    // A zero vector has no direction and is left as it is.
    vector3d<T>& normalize()
    {
        const T lengthSQ = getLengthSQ();
        if (lengthSQ == 0)
            return *this;
        // One f64 factor serves the three components: (3, 4, 0) has a squared length of 25, so inv
        // is 0.2 and an f32 vector becomes about (0.6, 0.8, 0).
        const f64 inv = 1.0 / std::sqrt(static_cast<f64>(lengthSQ));
        X = static_cast<T>(X * inv);
        Y = static_cast<T>(Y * inv);
        Z = static_cast<T>(Z * inv);
        return *this;
    }

    T X;
    T Y;
    T Z;
};

// Allows the scalar on the left; it forwards to the member operator, so 2 * v and v * 2 give the
// same result.
template <class S, class T, EnableIfScalar<S> = 0>
inline vector3d<T> operator*(S s, const vector3d<T>& v)
{
    return v * s;
}

typedef vector3d<f32> vector3df;
typedef vector3d<s32> vector3di;

} // namespace core
} // namespace vuz
