/*
 * Keeps three corner points and derives the normal and the plane from them on each call, so moving
 * a corner needs no further update. The order of the corners sets the direction of both normals:
 * swapping two of them flips it.
 */
#pragma once

#include "core/plane3d.h"
#include "core/vector3d.h"

namespace vuz {
namespace core {

template <class T>
class triangle3d
{
public:
    triangle3d() {}
    triangle3d(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c) : pointA(a), pointB(b), pointC(c) {}

    // Corners are compared in order, so the same triangle listed from another corner is unequal.
    bool operator==(const triangle3d<T>& other) const
    {
        return pointA == other.pointA && pointB == other.pointB && pointC == other.pointC;
    }
    bool operator!=(const triangle3d<T>& other) const { return !(*this == other); }

    void set(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c)
    {
        pointA = a;
        pointB = b;
        pointC = c;
    }

    // Not normalized: its length is twice the triangle's area.
    vector3d<T> getNormal() const { return (pointB - pointA).crossProduct(pointC - pointA); }

    // Unlike getNormal, the plane's normal is normalized.
    plane3d<T> getPlane() const { return plane3d<T>(pointA, pointB, pointC); }

    vector3d<T> pointA;
    vector3d<T> pointB;
    vector3d<T> pointC;
};

typedef triangle3d<f32> triangle3df;
typedef triangle3d<s32> triangle3di;

} // namespace core
} // namespace vuz
