/*
 * Provides two-component vector arithmetic, with length, normalization and a screen angle, for
 * both float and integer components. Operators between two vectors work component by component,
 * and those with a scalar cast the result back to T, so integer vectors lose the fraction. Only
 * the compound operators, set and normalize change the vector.
 */
#pragma once

#include "core/vuzMath.h"

namespace vuz {
namespace core {

template <class T>
class vector2d
{
public:
    vector2d() : X(0), Y(0) {}
    vector2d(T nx, T ny) : X(nx), Y(ny) {}

    vector2d<T> operator-() const { return vector2d<T>(-X, -Y); }

    vector2d<T> operator+(const vector2d<T>& other) const { return vector2d<T>(X + other.X, Y + other.Y); }
    vector2d<T> operator-(const vector2d<T>& other) const { return vector2d<T>(X - other.X, Y - other.Y); }
    // This is not the dot product: (2, 3) times (4, 5) is (8, 15), while dotProduct gives 23.
    vector2d<T> operator*(const vector2d<T>& other) const { return vector2d<T>(X * other.X, Y * other.Y); }
    vector2d<T> operator/(const vector2d<T>& other) const { return vector2d<T>(X / other.X, Y / other.Y); }

    vector2d<T>& operator+=(const vector2d<T>& other) { X += other.X; Y += other.Y; return *this; }
    vector2d<T>& operator-=(const vector2d<T>& other) { X -= other.X; Y -= other.Y; return *this; }
    vector2d<T>& operator*=(const vector2d<T>& other) { X *= other.X; Y *= other.Y; return *this; }
    vector2d<T>& operator/=(const vector2d<T>& other) { X /= other.X; Y /= other.Y; return *this; }

    template <class S, EnableIfScalar<S> = 0>
    vector2d<T> operator*(S s) const
    {
        // The product is formed before the cast, so an integer vector (3, 5) times 0.5 gives (1,
        // 2) rather than being multiplied by a scalar cut to 0.
        return vector2d<T>(static_cast<T>(X * s), static_cast<T>(Y * s));
    }

    template <class S, EnableIfScalar<S> = 0>
    vector2d<T> operator/(S s) const
    {
        return vector2d<T>(static_cast<T>(X / s), static_cast<T>(Y / s));
    }

    template <class S, EnableIfScalar<S> = 0>
    vector2d<T>& operator*=(S s)
    {
        X = static_cast<T>(X * s);
        Y = static_cast<T>(Y * s);
        return *this;
    }

    template <class S, EnableIfScalar<S> = 0>
    vector2d<T>& operator/=(S s)
    {
        X = static_cast<T>(X / s);
        Y = static_cast<T>(Y / s);
        return *this;
    }

    bool operator==(const vector2d<T>& other) const { return equals(X, other.X) && equals(Y, other.Y); }
    bool operator!=(const vector2d<T>& other) const { return !(*this == other); }

    // Not an ordering of all vectors: every component must be smaller.
    bool operator<(const vector2d<T>& other) const { return X < other.X && Y < other.Y; }

    vector2d<T>& set(T nx, T ny) { X = nx; Y = ny; return *this; }

    // For integer components the root is truncated: (1, 1) has length 1. Comparing getLengthSQ
    // avoids both the root and that loss.
    T getLength() const { return static_cast<T>(std::sqrt(X * X + Y * Y)); }
    T getLengthSQ() const { return X * X + Y * Y; }
    T dotProduct(const vector2d<T>& other) const { return X * other.X + Y * other.Y; }

    // A zero vector has no direction and is left as it is.
    vector2d<T>& normalize()
    {
        const T lengthSQ = getLengthSQ();
        if (lengthSQ == 0)
            return *this;
        // The inverse stays in f64 so that only the final components are rounded to T.
        const f64 inv = 1.0 / std::sqrt(static_cast<f64>(lengthSQ));
        X = static_cast<T>(X * inv);
        Y = static_cast<T>(Y * inv);
        return *this;
    }

    // Degrees, measured with Y pointing down the screen: +Y is 270, -Y is 90.
    f64 getAngle() const
    {
        // Vectors on an axis are settled first, since a zero Y would make t zero and the division
        // by it below meaningless. The zero vector reports 0.
        if (Y == 0)
            return X < 0 ? 180.0 : 0.0;
        if (X == 0)
            return Y < 0 ? 90.0 : 270.0;

        // Widening each factor before multiplying keeps large integer components from overflowing.
        const f64 length = std::sqrt(static_cast<f64>(X) * X + static_cast<f64>(Y) * Y);
        const f64 t = Y / length;
        // Here t is the sine of the angle to the X axis, so a is the angle to the Y axis and
        // carries the sign of Y. The quadrant then fixes the offset: (1, 1) has a = 45 and yields
        // 315, while (1, -1) has a = -45 and yields 45.
        const f64 a = std::atan(std::sqrt(1.0 - t * t) / t) * RADTODEG64;

        if (X > 0 && Y > 0)
            return a + 270.0;
        if (X > 0 && Y < 0)
            return a + 90.0;
        if (X < 0 && Y < 0)
            return 90.0 - a;
        // Only X < 0 with Y > 0 is left: (-1, 1) has a = 45 and yields 225.
        return 270.0 - a;
    }

    T X;
    T Y;
};

// Lets the scalar stand on the left, with the same rounding as the member operator.
template <class S, class T, EnableIfScalar<S> = 0>
inline vector2d<T> operator*(S s, const vector2d<T>& v)
{
    return v * s;
}

typedef vector2d<f32> vector2df;
typedef vector2d<s32> vector2di;

} // namespace core
} // namespace vuz
