/*
 * Changes meshes in place: winding, colours, normals, positions, texture coordinates; it also
 * counts triangles. The mesh forms run the matching buffer form, or a small lambda, over each
 * buffer, and the operations that move positions then rebuild the mesh box from the buffer boxes.
 * Generic accessors reach the fields the vertex types share, while colours and the second
 * coordinate set need the concrete record type. Nothing here calls setDirty, so a caller that
 * relies on change ids raises them itself.
 */
#include "scene/meshes/CMeshManipulator.h"

#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/IMesh.h"
#include "scene/meshes/MeshWalk.h"

#include <cmath>
#include <utility>

namespace vuz {
namespace scene {

using namespace meshwalk;

namespace {

// Calls change(S3DVertex&) on every vertex record of a buffer of vertex type
// 0, 1 or 2; other buffers are left alone.
template <class Change>
void changeVertexRecords(IMesh* mesh, Change change)
{
    forEachBuffer(mesh, [&](IMeshBuffer* buffer) {
        visitVertexRecord(buffer->getVertexType(), [&](auto record) {
            using T = typename decltype(record)::type;
            // The pointer needs the exact record type: stepping over the wider records as
            // S3DVertex would land in the middle of them.
            T* vertices = static_cast<T*>(buffer->getVertices());
            for (u32 v = 0; v < buffer->getVertexCount(); ++v)
                change(vertices[v]);
        });
    });
}

// Applies the buffer form of an operation to each buffer, then gives the mesh
// the union of the buffers' new boxes ((-1,-1,-1)-(1,1,1) without buffers).
template <class PerBuffer>
void changeBuffersAndBox(IMesh* mesh, PerBuffer perBuffer)
{
    if (!mesh)
        return;
    core::aabbox3df box(-1, -1, -1, 1, 1, 1);
    bool first = true;
    forEachBuffer(mesh, [&](IMeshBuffer* buffer) {
        // This must come before the box is read, since the operation sets the buffer's new box.
        perBuffer(buffer);
        // The first box replaces the starting one instead of widening it. Otherwise a single
        // buffer spanning 5 to 6 would give a mesh box from -1 to 6.
        if (first)
            box = buffer->getBoundingBox();
        else
            box.addInternalBox(buffer->getBoundingBox());
        first = false;
    });
    mesh->setBoundingBox(box);
}

void addToVertexNormal(IMeshBuffer* buffer, u32 vertex, const core::vector3df& normal)
{
    if (core::vector3df* n = buffer->getNormal(vertex))
        *n += normal;
}

// Each vertex takes the normalised sum of the normals of the triangles that
// use it, each weighted by the triangle's angle at the vertex or by one.
void setSmoothNormals(IMeshBuffer* buffer, bool angleWeighted)
{
    const u32 vertexCount = buffer->getVertexCount();
    // The normals serve as accumulators below, so the old values must be cleared first.
    for (u32 v = 0; v < vertexCount; ++v)
        setVertexNormal(buffer, v, core::vector3df(0, 0, 0));

    // Triangles meet by vertex index, not by position: duplicated vertices along a seam each get
    // their own sum, and the edge stays hard.
    forEachTriangle(buffer, [buffer, angleWeighted](const u32* corners, const core::vector3df* p) {
        const core::vector3df normal = unitNormal(p);
        // Angle weights make the result independent of how a face is split. At a cube corner, a
        // face cut into two 45-degree corners then counts as much as a neighbour with one
        // 90-degree corner; with weights of one it would count twice.
        f32 weights[3] = {1, 1, 1};
        if (angleWeighted && !cornerAngles(p, weights))
            return;
        for (u32 c = 0; c < 3; ++c)
            addToVertexNormal(buffer, corners[c], normal * weights[c]);
    });

    // Normalising waits until the sums are complete, as doing it earlier would distort the
    // weights. A vertex that no triangle used still holds the zero vector here.
    for (u32 v = 0; v < vertexCount; ++v)
        if (core::vector3df* n = buffer->getNormal(v))
            n->normalize();
}

// The two coordinates of a position in the axis plane a normal faces most;
// ties go to the XY plane.
core::vector2df planeCoordinates(const core::vector3df& normal, const core::vector3df& position)
{
    // Absolute values let opposite faces share a plane. A normal of (0.2, -0.9, 0.3) faces Y most,
    // so the position's X and Z are taken.
    const f32 ax = std::fabs(normal.X);
    const f32 ay = std::fabs(normal.Y);
    const f32 az = std::fabs(normal.Z);
    if (ax > ay && ax > az)
        return core::vector2df(position.Y, position.Z);
    if (ax < ay && ay > az)
        return core::vector2df(position.X, position.Z);
    return core::vector2df(position.X, position.Y);
}

} // namespace

void CMeshManipulator::flipSurfaces(IMesh* mesh) const
{
    forEachBuffer(mesh, [](IMeshBuffer* buffer) {
        u16* indices = buffer->getIndices();
        // Exchanging two corners reverses the winding: (0, 1, 2) becomes (0, 2, 1). Vertex normals
        // are not touched and keep pointing the old way until they are recalculated.
        for (u32 t = 0; t < triangleCount(buffer); ++t)
            std::swap(indices[3 * t + 1], indices[3 * t + 2]);
    });
}

void CMeshManipulator::setVertexColorAlpha(IMesh* mesh, s32 alpha) const
{
    // The wider records derive from S3DVertex, so one lambda serves all three types.
    changeVertexRecords(mesh, [alpha](video::S3DVertex& v) { v.Color.setAlpha(static_cast<u32>(alpha)); });
}

void CMeshManipulator::setVertexColors(IMesh* mesh, video::SColor color) const
{
    changeVertexRecords(mesh, [color](video::S3DVertex& v) { v.Color = color; });
}

void CMeshManipulator::recalculateNormals(IMesh* mesh, bool smooth, bool angleWeighted) const
{
    forEachBuffer(mesh, [&](IMeshBuffer* buffer) { recalculateNormals(buffer, smooth, angleWeighted); });
}

// angleWeighted matters only together with smooth.
void CMeshManipulator::recalculateNormals(IMeshBuffer* buffer, bool smooth, bool angleWeighted) const
{
    if (!buffer)
        return;
    if (smooth)
        setSmoothNormals(buffer, angleWeighted);
    else
        setFlatNormals(buffer);
}

void CMeshManipulator::scale(IMesh* mesh, const core::vector3df& factor) const
{
    changeBuffersAndBox(mesh, [&](IMeshBuffer* buffer) { scale(buffer, factor); });
}

void CMeshManipulator::scale(IMeshBuffer* buffer, const core::vector3df& factor) const
{
    if (!buffer)
        return;
    // Normals stay as they are, even under a non-uniform factor.
    core::aabbox3df box(-1, -1, -1, 1, 1, 1);
    bool first = true;
    for (u32 v = 0; v < buffer->getVertexCount(); ++v) {
        core::vector3df* position = buffer->getPosition(v);
        if (!position)
            continue;
        *position *= factor;
        // The box is measured from the scaled points rather than by scaling its corners, so its
        // minimum and maximum stay in order under a negative factor.
        if (first)
            box.reset(*position);
        else
            box.addInternalPoint(*position);
        first = false;
    }
    // Without any position the buffer gets the starting box of -1 to 1, whereas transform leaves
    // the old box alone.
    buffer->setBoundingBox(box);
}

void CMeshManipulator::scaleTCoords(IMesh* mesh, const core::vector2df& factor, u32 level) const
{
    forEachBuffer(mesh, [&](IMeshBuffer* buffer) { scaleTCoords(buffer, factor, level); });
}

void CMeshManipulator::scaleTCoords(IMeshBuffer* buffer, const core::vector2df& factor, u32 level) const
{
    if (!buffer)
        return;
    const u32 vertexCount = buffer->getVertexCount();
    // Coordinate sets count from one here: level 1 is the set that each vertex type has, and any
    // other value means the second set.
    if (level == 1) {
        for (u32 v = 0; v < vertexCount; ++v)
            if (core::vector2df* tcoords = buffer->getTCoords(v, 0))
                *tcoords *= factor;
        return;
    }
    // Only this record type has TCoords2, and the cast below relies on the test.
    if (buffer->getVertexType() != video::EVT_2TCOORDS)
        return;
    video::S3DVertex2TCoords* vertices = static_cast<video::S3DVertex2TCoords*>(buffer->getVertices());
    for (u32 v = 0; v < vertexCount; ++v)
        vertices[v].TCoords2 *= factor;
}

void CMeshManipulator::transform(IMesh* mesh, const core::matrix4& m) const
{
    changeBuffersAndBox(mesh, [&](IMeshBuffer* buffer) { transform(buffer, m); });
}

void CMeshManipulator::transform(IMeshBuffer* buffer, const core::matrix4& m) const
{
    if (!buffer)
        return;
    core::aabbox3df box;
    bool moved = false;
    for (u32 v = 0; v < buffer->getVertexCount(); ++v) {
        if (core::vector3df* normal = buffer->getNormal(v)) {
            // A normal is a direction and must not pick up the matrix's translation, so it is
            // rotated while the position gets the full transform. Normalising then removes any
            // scale the matrix carries.
            m.rotateVect(*normal);
            normal->normalize();
        }
        core::vector3df* position = buffer->getPosition(v);
        if (!position)
            continue;
        m.transformVect(*position);
        // The first position resets the box, so that its initial contents do not leak into the
        // result.
        if (moved)
            box.addInternalPoint(*position);
        else
            box.reset(*position);
        moved = true;
    }
    // Without a position to measure, the box stays as it was.
    if (moved)
        buffer->setBoundingBox(box);
}

void CMeshManipulator::makePlanarTextureMapping(IMesh* mesh, f32 resolution) const
{
    forEachBuffer(mesh, [resolution](IMeshBuffer* buffer) {
        // Each triangle picks its own plane, and a vertex shared by several keeps the coordinates
        // written by the last one visited. Meshes with unshared corners avoid that mixing.
        forEachTriangle(buffer, [buffer, resolution](const u32* corners, const core::vector3df* p) {
            const core::vector3df normal = unitNormal(p);
            for (u32 c = 0; c < 3; ++c)
                if (core::vector2df* tcoords = buffer->getTCoords(corners[c], 0))
                    *tcoords = planeCoordinates(normal, p[c]) * resolution;
        });
    });
}

u32 CMeshManipulator::getPolyCount(IMesh* mesh) const
{
    u32 triangles = 0;
    forEachBuffer(mesh, [&](const IMeshBuffer* buffer) { triangles += triangleCount(buffer); });
    return triangles;
}

u32 CMeshManipulator::getPolyCount(IAnimatedMesh* mesh) const
{
    // The frame count is tested so that frame 0 is requested only if it exists; the answer covers
    // that frame alone.
    if (!mesh || mesh->getFrameCount() == 0)
        return 0;
    return getPolyCount(mesh->getMesh(0, 255, -1, -1));
}

} // namespace scene
} // namespace vuz
