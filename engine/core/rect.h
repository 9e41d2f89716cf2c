/*
 * Describes an axis-aligned rectangle by two corners, with Y growing downwards, and offers moving,
 * hit tests, clipping and measurements on it. Nothing sorts the corners on construction, so a
 * rectangle may be inside out until repair is called; the tests and clipAgainst expect ordered
 * corners. Sizes are derived from the corners on demand, so they cannot go stale when a corner is
 * edited directly.
 */
#pragma once

#include "core/dimension2d.h"
#include "core/position2d.h"

#include <type_traits>

namespace vuz {
namespace core {

template <class T>
class rect
{
public:
    rect() {}
    rect(T x1, T y1, T x2, T y2) : UpperLeftCorner(x1, y1), LowerRightCorner(x2, y2) {}
    rect(const position2d<T>& upperLeft, const position2d<T>& lowerRight)
        : UpperLeftCorner(upperLeft), LowerRightCorner(lowerRight)
    {
    }
    // The size becomes a second corner at once: position (10, 20) with size 30 by 40 ends at (40,
    // 60).
    rect(const position2d<T>& pos, const dimension2d<T>& size)
        : UpperLeftCorner(pos), LowerRightCorner(pos.X + size.Width, pos.Y + size.Height)
    {
    }

    rect<T> operator+(const position2d<T>& pos) const { rect<T> r(*this); return r += pos; }
    rect<T> operator-(const position2d<T>& pos) const { rect<T> r(*this); return r -= pos; }
    rect<T>& operator+=(const position2d<T>& pos) { UpperLeftCorner += pos; LowerRightCorner += pos; return *this; }
    rect<T>& operator-=(const position2d<T>& pos) { UpperLeftCorner -= pos; LowerRightCorner -= pos; return *this; }

    bool operator==(const rect<T>& other) const
    {
        return UpperLeftCorner == other.UpperLeftCorner && LowerRightCorner == other.LowerRightCorner;
    }
    bool operator!=(const rect<T>& other) const { return !(*this == other); }

    // All four edges belong to the rectangle.
    bool isPointInside(const position2d<T>& pos) const
    {
        // With corners (10, 10) and (0, 0) no point passes, since X would have to be at least 10
        // and at most 0.
        return UpperLeftCorner.X <= pos.X && UpperLeftCorner.Y <= pos.Y &&
               LowerRightCorner.X >= pos.X && LowerRightCorner.Y >= pos.Y;
    }

    // Overlap with a positive area; touching edges do not collide.
    bool isRectCollided(const rect<T>& other) const
    {
        // The strict comparisons keep neighbours apart: (0, 0, 10, 10) and (10, 0, 20, 10) fail on
        // 10 > 10.
        return LowerRightCorner.Y > other.UpperLeftCorner.Y && UpperLeftCorner.Y < other.LowerRightCorner.Y &&
               LowerRightCorner.X > other.UpperLeftCorner.X && UpperLeftCorner.X < other.LowerRightCorner.X;
    }

    // An empty result collapses onto the lower-right edge rather than turning inside out.
    void clipAgainst(const rect<T>& other)
    {
        if (other.LowerRightCorner.X < LowerRightCorner.X)
            LowerRightCorner.X = other.LowerRightCorner.X;
        if (other.LowerRightCorner.Y < LowerRightCorner.Y)
            LowerRightCorner.Y = other.LowerRightCorner.Y;
        if (other.UpperLeftCorner.X > UpperLeftCorner.X)
            UpperLeftCorner.X = other.UpperLeftCorner.X;
        if (other.UpperLeftCorner.Y > UpperLeftCorner.Y)
            UpperLeftCorner.Y = other.UpperLeftCorner.Y;

        // Must follow all four edge moves. Clipping (0, 0, 10, 10) against (20, 0, 30, 5) leaves X
        // running from 20 to 10, which becomes the zero-width (10, 0, 10, 5).
        if (UpperLeftCorner.Y > LowerRightCorner.Y)
            UpperLeftCorner.Y = LowerRightCorner.Y;
        if (UpperLeftCorner.X > LowerRightCorner.X)
            UpperLeftCorner.X = LowerRightCorner.X;
    }

    // Each axis is swapped on its own, so (10, 0, 0, 5) becomes (0, 0, 10, 5) with Y untouched.
    void repair()
    {
        if (LowerRightCorner.X < UpperLeftCorner.X) {
            const T t = LowerRightCorner.X;
            LowerRightCorner.X = UpperLeftCorner.X;
            UpperLeftCorner.X = t;
        }
        if (LowerRightCorner.Y < UpperLeftCorner.Y) {
            const T t = LowerRightCorner.Y;
            LowerRightCorner.Y = UpperLeftCorner.Y;
            UpperLeftCorner.Y = t;
        }
    }

    // A rectangle of zero width or height still counts as valid.
    bool isValid() const
    {
        return LowerRightCorner.X >= UpperLeftCorner.X && LowerRightCorner.Y >= UpperLeftCorner.Y;
    }

    T getWidth() const { return LowerRightCorner.X - UpperLeftCorner.X; }
    T getHeight() const { return LowerRightCorner.Y - UpperLeftCorner.Y; }
    // Two negative sides multiply to a positive area, so the sign does not reveal a rectangle that
    // is inside out; isValid does.
    T getArea() const { return getWidth() * getHeight(); }
    dimension2d<T> getSize() const { return dimension2d<T>(getWidth(), getHeight()); }

    // Integer coordinates divide toward zero; the sum is taken wide so that
    // corners read from a file near the type's limits cannot overflow.
    position2d<T> getCenter() const
    {
        // Integers are summed as long long, other types as T. Edges -5 and 0 give -2, not -3.
        typedef typename std::conditional<std::is_integral<T>::value, long long, T>::type Wide;
        return position2d<T>(static_cast<T>((static_cast<Wide>(UpperLeftCorner.X) + LowerRightCorner.X) / 2),
                             static_cast<T>((static_cast<Wide>(UpperLeftCorner.Y) + LowerRightCorner.Y) / 2));
    }

    position2d<T> UpperLeftCorner;
    position2d<T> LowerRightCorner;
};

typedef rect<f32> rectf;
typedef rect<s32> recti;

} // namespace core
} // namespace vuz
