/*
 * Describes a 2D segment by its two end points and derives vector, length and middle from them on
 * each call, so the points may be changed freely.
 */
#pragma once

#include "core/vector2d.h"

namespace vuz {
namespace core {

template <class T>
class line2d
{
public:
    line2d() {}
    line2d(T xa, T ya, T xb, T yb) : start(xa, ya), end(xb, yb) {}
    line2d(const vector2d<T>& s, const vector2d<T>& e) : start(s), end(e) {}

    // Direction counts: the same segment with its ends swapped compares unequal unless both ends
    // are equal.
    bool operator==(const line2d<T>& other) const { return start == other.start && end == other.end; }
    bool operator!=(const line2d<T>& other) const { return !(*this == other); }

    void setLine(const vector2d<T>& s, const vector2d<T>& e) { start = s; end = e; }

    T getLength() const { return getVector().getLength(); }
    vector2d<T> getVector() const { return end - start; }
    vector2d<T> getMiddle() const { return (start + end) / 2; }

    vector2d<T> start;
    vector2d<T> end;
};

typedef line2d<f32> line2df;
typedef line2d<s32> line2di;

} // namespace core
} // namespace vuz
