/*
 * The 3D counterpart of the segment in line2d.h: nothing derived is stored, so the public end
 * points can be written directly without any update call.
 */
#pragma once

#include "core/vector3d.h"

namespace vuz {
namespace core {

template <class T>
class line3d
{
public:
    line3d() {}
    line3d(T xa, T ya, T za, T xb, T yb, T zb) : start(xa, ya, za), end(xb, yb, zb) {}
    line3d(const vector3d<T>& s, const vector3d<T>& e) : start(s), end(e) {}

    bool operator==(const line3d<T>& other) const { return start == other.start && end == other.end; }
    bool operator!=(const line3d<T>& other) const { return !(*this == other); }

    void setLine(const vector3d<T>& s, const vector3d<T>& e) { start = s; end = e; }

    // Returned as T, so line3di cannot express a fractional length, such as the square root of 3
    // between (0, 0, 0) and (1, 1, 1).
    T getLength() const { return getVector().getLength(); }
    vector3d<T> getVector() const { return end - start; }
    vector3d<T> getMiddle() const { return (start + end) / 2; }

    vector3d<T> start;
    vector3d<T> end;
};

typedef line3d<f32> line3df;
typedef line3d<s32> line3di;

} // namespace core
} // namespace vuz
