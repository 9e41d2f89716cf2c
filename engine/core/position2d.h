/*
 * Holds an X and Y pair of one numeric type and combines pairs component by component. The
 * compound operators and set change the object and return it, so calls can be chained, while plus
 * and minus build a new pair.
 */
#pragma once

#include "core/vuzMath.h"

namespace vuz {
namespace core {

template <class T>
class position2d
{
public:
    position2d() : X(0), Y(0) {}
    position2d(T nx, T ny) : X(nx), Y(ny) {}

    position2d<T> operator+(const position2d<T>& other) const { return position2d<T>(X + other.X, Y + other.Y); }
    position2d<T> operator-(const position2d<T>& other) const { return position2d<T>(X - other.X, Y - other.Y); }
    position2d<T>& operator+=(const position2d<T>& other) { X += other.X; Y += other.Y; return *this; }
    position2d<T>& operator-=(const position2d<T>& other) { X -= other.X; Y -= other.Y; return *this; }

    // Equality is whatever equals decides for each component, and the inequality below negates it
    // so the two cannot disagree.
    bool operator==(const position2d<T>& other) const { return equals(X, other.X) && equals(Y, other.Y); }
    bool operator!=(const position2d<T>& other) const { return !(*this == other); }

    position2d<T>& set(T nx, T ny) { X = nx; Y = ny; return *this; }

    T X;
    T Y;
};

typedef position2d<f32> position2df;
typedef position2d<s32> position2di;

} // namespace core
} // namespace vuz
