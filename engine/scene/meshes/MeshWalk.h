#pragma once

// Walking a mesh's buffers and triangles, shared by the mesh manipulator's
// operations.

#include "core/triangle3d.h"
#include "core/vuzMath.h"
#include "scene/meshes/IMesh.h"
#include "scene/meshes/IMeshBuffer.h"

#include <cmath>

namespace vuz {
namespace scene {
namespace meshwalk {

// Calls visit(buffer) with each buffer of a mesh in order, the count read
// once; a null mesh has none.
template <class Visit>
void forEachBuffer(IMesh* mesh, Visit visit)
{
    if (!mesh)
        return;
    for (u32 b = 0, count = mesh->getMeshBufferCount(); b < count; ++b)
        if (IMeshBuffer* buffer = mesh->getMeshBuffer(b))
            visit(buffer);
}

// Whole triangles: a trailing part of one is never read.
inline u32 triangleCount(const IMeshBuffer* buffer) { return buffer->getIndexCount() / 3; }

// Triangle t (indices 3t .. 3t+2) of a buffer: its three vertex numbers and
// positions. False when it names a vertex past the buffer's end or one whose
// position is not stored as floats.
inline bool readTriangle(const IMeshBuffer* buffer, u32 t, u32 corners[3], core::vector3df positions[3])
{
    const u16* indices = buffer->getIndices();
    const u32 vertexCount = buffer->getVertexCount();
    for (u32 c = 0; c < 3; ++c) {
        corners[c] = indices[3 * t + c];
        if (corners[c] >= vertexCount)
            return false;
        const core::vector3df* position = buffer->getPosition(corners[c]);
        if (!position)
            return false;
        positions[c] = *position;
    }
    return true;
}

// Calls visit(corners, positions) with each triangle readTriangle can read,
// in index order.
template <class Visit>
void forEachTriangle(const IMeshBuffer* buffer, Visit visit)
{
    u32 corners[3];
    core::vector3df positions[3];
    for (u32 t = 0; t < triangleCount(buffer); ++t)
        if (readTriangle(buffer, t, corners, positions))
            visit(corners, positions);
}

// Whether every index names a vertex of the buffer.
inline bool indicesInRange(const IMeshBuffer* buffer)
{
    const u16* indices = buffer->getIndices();
    const u32 vertexCount = buffer->getVertexCount();
    for (u32 i = 0; i < buffer->getIndexCount(); ++i)
        if (indices[i] >= vertexCount)
            return false;
    return true;
}

// (p1 - p0) x (p2 - p0), of length 1, or zero for a triangle without area.
inline core::vector3df unitNormal(const core::vector3df p[3])
{
    return core::triangle3df(p[0], p[1], p[2]).getNormal().normalize();
}

inline void setVertexNormal(IMeshBuffer* buffer, u32 vertex, const core::vector3df& normal)
{
    if (core::vector3df* n = buffer->getNormal(vertex))
        *n = normal;
}

// Each vertex takes the normal of the last triangle that uses it.
inline void setFlatNormals(IMeshBuffer* buffer)
{
    forEachTriangle(buffer, [buffer](const u32* corners, const core::vector3df* p) {
        const core::vector3df normal = unitNormal(p);
        for (u32 c = 0; c < 3; ++c)
            setVertexNormal(buffer, corners[c], normal);
    });
}

// The interior angles in radians at p0, p1, p2, from the side lengths by the
// law of cosines. False for a triangle with a side of length zero, whose
// angles are undefined (its normal is zero anyway).
inline bool cornerAngles(const core::vector3df p[3], f32 angles[3])
{
    const f32 a = p[1].getDistanceFrom(p[2]);
    const f32 b = p[0].getDistanceFrom(p[2]);
    const f32 c = p[0].getDistanceFrom(p[1]);
    if (a == 0 || b == 0 || c == 0)
        return false;
    const f32 a2 = a * a;
    const f32 b2 = b * b;
    const f32 c2 = c * c;
    // Rounding can carry a flat triangle's cosine just past +-1.
    auto angle = [](f32 cosine) { return std::acos(core::clamp(cosine, -1.0f, 1.0f)); };
    angles[0] = angle(((b2 + c2) - a2) / (c * 2 * b));
    angles[1] = angle((a2 + (c2 - b2)) / (c * 2 * a));
    angles[2] = angle((a2 + (b2 - c2)) / (a * 2 * b));
    return true;
}

} // namespace meshwalk
} // namespace scene
} // namespace vuz
