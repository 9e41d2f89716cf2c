/*
 * Keeps an axis-aligned box as two corners and grows, tests and measures it. A box around a set of
 * points is built by calling reset() with the first one and then adding the others, each of which
 * only pushes the corners outwards. The tests and measures rely on MinEdge not exceeding MaxEdge
 * on any axis, which the constructors taking corners do not check.
 */
#pragma once

#include "core/vector3d.h"

namespace vuz {
namespace core {

template <class T>
class aabbox3d
{
public:
    // Starts as a cube from -1 to 1, not as an empty box. Adding (5, 5, 5) to it gives -1 to 5 on
    // each axis, so reset() must come first if the cube is not wanted.
    aabbox3d() : MinEdge(-1, -1, -1), MaxEdge(1, 1, 1) {}
    aabbox3d(const vector3d<T>& minEdge, const vector3d<T>& maxEdge) : MinEdge(minEdge), MaxEdge(maxEdge) {}
    explicit aabbox3d(const vector3d<T>& point) : MinEdge(point), MaxEdge(point) {}
    aabbox3d(T minX, T minY, T minZ, T maxX, T maxY, T maxZ) : MinEdge(minX, minY, minZ), MaxEdge(maxX, maxY, maxZ) {}

    bool operator==(const aabbox3d<T>& other) const { return MinEdge == other.MinEdge && MaxEdge == other.MaxEdge; }
    bool operator!=(const aabbox3d<T>& other) const { return !(*this == other); }

    void reset(T x, T y, T z)
    {
        MaxEdge.set(x, y, z);
        MinEdge = MaxEdge;
    }

    void reset(const vector3d<T>& point)
    {
        MaxEdge = point;
        MinEdge = point;
    }

    void reset(const aabbox3d<T>& box) { *this = box; }

    void addInternalPoint(T x, T y, T z)
    {
        if (x > MaxEdge.X) MaxEdge.X = x;
        if (y > MaxEdge.Y) MaxEdge.Y = y;
        if (z > MaxEdge.Z) MaxEdge.Z = z;

        if (x < MinEdge.X) MinEdge.X = x;
        if (y < MinEdge.Y) MinEdge.Y = y;
        if (z < MinEdge.Z) MinEdge.Z = z;
    }

    void addInternalPoint(const vector3d<T>& p) { addInternalPoint(p.X, p.Y, p.Z); }

    void addInternalBox(const aabbox3d<T>& box)
    {
        addInternalPoint(box.MaxEdge);
        addInternalPoint(box.MinEdge);
    }

    // Inclusive on every face.
    bool isPointInside(const vector3d<T>& p) const
    {
        return p.X >= MinEdge.X && p.X <= MaxEdge.X && p.Y >= MinEdge.Y && p.Y <= MaxEdge.Y &&
               p.Z >= MinEdge.Z && p.Z <= MaxEdge.Z;
    }

    // Whether the boxes share a point, faces included.
    bool intersectsWithBox(const aabbox3d<T>& other) const
    {
        return MinEdge.X <= other.MaxEdge.X && MinEdge.Y <= other.MaxEdge.Y && MinEdge.Z <= other.MaxEdge.Z &&
               MaxEdge.X >= other.MinEdge.X && MaxEdge.Y >= other.MinEdge.Y && MaxEdge.Z >= other.MinEdge.Z;
    }

    // True when both corners compare equal, as after reset(point); a flat box that still extends
    // along one axis is not empty.
    bool isEmpty() const { return MinEdge == MaxEdge; }

    vector3d<T> getCenter() const { return (MinEdge + MaxEdge) / 2; }
    vector3d<T> getExtent() const { return MaxEdge - MinEdge; }

    // Bit 2 of the index selects the X side, bit 0 Y and bit 1 Z, so edges[0]
    // is the minimum corner and edges[7] the maximum one.
    void getEdges(vector3d<T>* edges) const
    {
        const vector3d<T> middle = getCenter();
        // Points from the maximum corner to the centre, hence negative for an ordinary box: with X
        // from 0 to 4, middle is 2 and diag -2, so adding gives 0 and subtracting gives 4.
        const vector3d<T> diag = middle - MaxEdge;
        for (u32 i = 0; i < 8; ++i) {
            edges[i].X = (i & 4) ? middle.X - diag.X : middle.X + diag.X;
            edges[i].Y = (i & 1) ? middle.Y - diag.Y : middle.Y + diag.Y;
            edges[i].Z = (i & 2) ? middle.Z - diag.Z : middle.Z + diag.Z;
        }
    }

    vector3d<T> MinEdge;
    vector3d<T> MaxEdge;
};

typedef aabbox3d<f32> aabbox3df;
typedef aabbox3d<s32> aabbox3di;

} // namespace core
} // namespace vuz
