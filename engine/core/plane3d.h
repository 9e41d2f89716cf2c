#pragma once

#include "core/vector3d.h"

namespace vuz {
namespace core {

// Points p on the plane satisfy Normal . p + D = 0.
template <class T>
class plane3d
{
public:
    // Normal (0, 1, 0) through the origin; D comes out as -0, which saved files show.
    plane3d() : Normal(0, 1, 0) { recalculateD(vector3d<T>(0, 0, 0)); }
    plane3d(const vector3d<T>& normal, T d) : Normal(normal), D(d) {}
    plane3d(const vector3d<T>& point, const vector3d<T>& normal) : Normal(normal) { recalculateD(point); }
    plane3d(const vector3d<T>& p1, const vector3d<T>& p2, const vector3d<T>& p3) { setPlane(p1, p2, p3); }

    bool operator==(const plane3d<T>& other) const { return equals(D, other.D) && Normal == other.Normal; }
    bool operator!=(const plane3d<T>& other) const { return !(*this == other); }

    void setPlane(const vector3d<T>& point, const vector3d<T>& normal)
    {
        Normal = normal;
        recalculateD(point);
    }

    void setPlane(const vector3d<T>& normal, T d)
    {
        Normal = normal;
        D = d;
    }

    // Degenerate triangles keep their zero normal.
    void setPlane(const vector3d<T>& p1, const vector3d<T>& p2, const vector3d<T>& p3)
    {
        Normal = (p2 - p1).crossProduct(p3 - p1);
        Normal.normalize();
        recalculateD(p1);
    }

    void recalculateD(const vector3d<T>& point) { D = -Normal.dotProduct(point); }

    // out is written only when there is an intersection.
    bool getIntersectionWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
                                 vector3d<T>& outIntersection) const
    {
        const T t2 = Normal.dotProduct(lineVect);
        if (t2 == 0)
            return false;
        const T t = -(Normal.dotProduct(linePoint) + D) / t2;
        outIntersection = linePoint + lineVect * t;
        return true;
    }

    // Lengths rather than squared lengths: the same for unit normals, and kept
    // for the others.
    bool getIntersectionWithPlane(const plane3d<T>& other, vector3d<T>& outLinePoint,
                                  vector3d<T>& outLineVect) const
    {
        const T f00 = Normal.getLength();
        const T f11 = other.Normal.getLength();
        const T f01 = Normal.dotProduct(other.Normal);
        const f64 det = static_cast<f64>(f00) * f11 - static_cast<f64>(f01) * f01;
        if (std::fabs(det) < ROUNDING_ERROR_f64)
            return false;

        const f64 c0 = (static_cast<f64>(f01) * other.D - static_cast<f64>(f11) * D) / det;
        const f64 c1 = (static_cast<f64>(f01) * D - static_cast<f64>(f00) * other.D) / det;
        outLineVect = Normal.crossProduct(other.Normal);
        outLinePoint = Normal * c0 + other.Normal * c1;
        return true;
    }

    // The point shared by three planes; out stays as it was when there is none.
    bool getIntersectionWithPlanes(const plane3d<T>& o1, const plane3d<T>& o2, vector3d<T>& outPoint) const
    {
        vector3d<T> linePoint;
        vector3d<T> lineVect;
        if (!getIntersectionWithPlane(o1, linePoint, lineVect))
            return false;
        return o2.getIntersectionWithLine(linePoint, lineVect, outPoint);
    }

    vector3d<T> Normal;
    T D;
};

typedef plane3d<f32> plane3df;
typedef plane3d<s32> plane3di;

} // namespace core
} // namespace vuz
