/*
 * Holds a width and height with component-wise arithmetic. Results are always brought back to T,
 * so the integer form drops fractions at each step, and the order of scalings can matter.
 */
#pragma once

#include "core/vuzMath.h"

namespace vuz {
namespace core {

template <class T>
class dimension2d
{
public:
    dimension2d() : Width(0), Height(0) {}
    dimension2d(T width, T height) : Width(width), Height(height) {}

    dimension2d<T> operator+(const dimension2d<T>& other) const { return dimension2d<T>(Width + other.Width, Height + other.Height); }
    dimension2d<T> operator-(const dimension2d<T>& other) const { return dimension2d<T>(Width - other.Width, Height - other.Height); }

    template <class S, EnableIfScalar<S> = 0>
    dimension2d<T> operator*(S s) const
    {
        // The product is formed in the common type of T and S and only then cast: an integer width
        // of 5 times 0.5f is 2.5 and becomes 2.
        return dimension2d<T>(static_cast<T>(Width * s), static_cast<T>(Height * s));
    }

    template <class S, EnableIfScalar<S> = 0>
    dimension2d<T> operator/(S s) const
    {
        // With T and S both integers the division itself truncates, 7 / 2 giving 3, and s must not
        // be zero.
        return dimension2d<T>(static_cast<T>(Width / s), static_cast<T>(Height / s));
    }

    bool operator==(const dimension2d<T>& other) const { return equals(Width, other.Width) && equals(Height, other.Height); }
    bool operator!=(const dimension2d<T>& other) const { return !(*this == other); }

    dimension2d<T>& set(T width, T height) { Width = width; Height = height; return *this; }

    T getArea() const { return Width * Height; }

    T Width;
    T Height;
};

typedef dimension2d<f32> dimension2df;
typedef dimension2d<s32> dimension2di;

} // namespace core
} // namespace vuz
