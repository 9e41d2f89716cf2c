// The manipulator's operations that build a new mesh from an existing one.

#include "core/os.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/CMeshManipulator.h"
#include "scene/meshes/MeshWalk.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/meshes/SMesh.h"

namespace vuz {
namespace scene {

using namespace meshwalk;

namespace {

// Texture coordinates weld only when this close, whatever the tolerance.
const f32 TCOORDS_WELD_LIMIT = 0.000001f;
// Corners this close count as one in the smooth tangent pass.
const f32 SAME_CORNER_LIMIT = 0.000001f;

// A new mesh with the source mesh's box and, in order, the buffer that build
// makes of each source buffer (none where it answers null). The new mesh
// holds the only reference on its buffers.
template <class Build>
SMesh* buildMesh(IMesh* mesh, Build build)
{
    if (!mesh)
        return nullptr;
    SMesh* built = new SMesh();
    built->BoundingBox = mesh->getBoundingBox();
    forEachBuffer(mesh, [&](const IMeshBuffer* source) {
        if (IMeshBuffer* buffer = build(source)) {
            built->addMeshBuffer(buffer);
            buffer->drop();
        }
    });
    return built;
}

// What make(VertexRecord<T>()) builds for the record type T of a buffer of
// vertex type 0, 1 or 2; null for other types.
template <class Make>
IMeshBuffer* buildForRecordType(const IMeshBuffer* source, Make make)
{
    IMeshBuffer* built = nullptr;
    visitVertexRecord(source->getVertexType(), [&](auto record) { built = make(record); });
    return built;
}

// A buffer whose indices reach past its vertices would be read past its
// end, and more than 65536 new vertices cannot be named by 16-bit indices:
// such a buffer gets no counterpart.
bool canRebuild(const IMeshBuffer* buffer, u32 newVertexCount, const c8* operation)
{
    const c8* fault = nullptr;
    if (!indicesInRange(buffer))
        fault = "an index names a vertex the buffer lacks";
    else if (newVertexCount > CMeshBuffer<video::S3DVertex>::MAX_VERTICES)
        fault = "more vertices than 16-bit indices reach";
    if (!fault)
        return true;
    os::Printer::log(operation, fault, ELL_WARNING);
    return false;
}

// A new buffer with the source's material and box, and one vertex for each of
// the source's first indexCount indices, converted; its indices count up.
template <class Out, class In, class Convert>
CMeshBuffer<Out>* oneVertexPerIndex(const IMeshBuffer* source, u32 indexCount, Convert convert)
{
    const In* vertices = static_cast<const In*>(source->getVertices());
    const u16* indices = source->getIndices();
    CMeshBuffer<Out>* buffer = new CMeshBuffer<Out>();
    buffer->Material = source->getMaterial();
    buffer->Vertices.reallocate(indexCount);
    buffer->Indices.reallocate(indexCount);
    for (u32 i = 0; i < indexCount; ++i) {
        buffer->Vertices.push_back(convert(vertices[indices[i]]));
        buffer->Indices.push_back(static_cast<u16>(i));
    }
    buffer->BoundingBox = source->getBoundingBox();
    return buffer;
}

// One vertex for each index, of the record type Out: the conversion of every
// buffer of vertex type 0, 1 or 2; null for others and for refused buffers.
template <class Out, class Convert>
CMeshBuffer<Out>* convertBuffer(const IMeshBuffer* source, Convert convert, const c8* operation)
{
    CMeshBuffer<Out>* buffer = nullptr;
    const u32 indexCount = source->getIndexCount();
    visitVertexRecord(source->getVertexType(), [&](auto record) {
        using In = typename decltype(record)::type;
        if (canRebuild(source, indexCount, operation))
            buffer = oneVertexPerIndex<Out, In>(source, indexCount, convert);
    });
    return buffer;
}

video::S3DVertex2TCoords with2TCoords(const video::S3DVertex2TCoords& v) { return v; }

// Normals are not carried over; both sets take the first coordinates.
video::S3DVertex2TCoords with2TCoords(const video::S3DVertex& v)
{
    return video::S3DVertex2TCoords(v.Pos, core::vector3df(0, 0, 0), v.Color, v.TCoords, v.TCoords);
}

video::S3DVertexTangents withTangents(const video::S3DVertexTangents& v) { return v; }

video::S3DVertexTangents withTangents(const video::S3DVertex& v)
{
    return video::S3DVertexTangents(v.Pos, v.Normal, v.Color, v.TCoords, core::vector3df(0, 0, 0),
                                    core::vector3df(0, 0, 0));
}

// Every field through the generic accessors, so any buffer class of the
// three vertex types copies.
template <class T>
CMeshBuffer<T>* copyBuffer(const IMeshBuffer* source)
{
    CMeshBuffer<T>* buffer = new CMeshBuffer<T>();
    buffer->ChangedID_Vertex = source->getChangedID_Vertex();
    buffer->ChangedID_Index = source->getChangedID_Index();
    buffer->MappingHint_Vertex = source->getHardwareMappingHint_Vertex();
    buffer->MappingHint_Index = source->getHardwareMappingHint_Index();
    buffer->Material = source->getMaterial();
    const T* vertices = static_cast<const T*>(source->getVertices());
    buffer->Vertices.reallocate(source->getVertexCount());
    for (u32 v = 0; v < source->getVertexCount(); ++v)
        buffer->Vertices.push_back(vertices[v]);
    const u16* indices = source->getIndices();
    buffer->Indices.reallocate(source->getIndexCount());
    for (u32 i = 0; i < source->getIndexCount(); ++i)
        buffer->Indices.push_back(indices[i]);
    buffer->BoundingBox = source->getBoundingBox();
    return buffer;
}

// Whether each component of earlier lies within limit of current's.
bool within(const core::vector2df& earlier, const core::vector2df& current, f32 limit)
{
    return core::equals(earlier.X, current.X, limit) && core::equals(earlier.Y, current.Y, limit);
}

bool within(const core::vector3df& earlier, const core::vector3df& current, f32 limit)
{
    return core::equals(earlier.X, current.X, limit) && core::equals(earlier.Y, current.Y, limit) &&
           core::equals(earlier.Z, current.Z, limit);
}

bool weldable(const video::S3DVertex& earlier, const video::S3DVertex& current, f32 tolerance)
{
    return within(earlier.Pos, current.Pos, tolerance) && within(earlier.Normal, current.Normal, tolerance) &&
           within(earlier.TCoords, current.TCoords, TCOORDS_WELD_LIMIT) && earlier.Color == current.Color;
}

bool weldable(const video::S3DVertex2TCoords& earlier, const video::S3DVertex2TCoords& current, f32 tolerance)
{
    return weldable(static_cast<const video::S3DVertex&>(earlier), current, tolerance) &&
           within(earlier.TCoords2, current.TCoords2, TCOORDS_WELD_LIMIT);
}

bool weldable(const video::S3DVertexTangents& earlier, const video::S3DVertexTangents& current, f32 tolerance)
{
    return weldable(static_cast<const video::S3DVertex&>(earlier), current, tolerance) &&
           within(earlier.Tangent, current.Tangent, tolerance) && within(earlier.Binormal, current.Binormal, tolerance);
}

// Each source vertex is kept unless an earlier one matches it; redirections
// (one per source vertex, reused from buffer to buffer) tell where each went.
template <class T>
CMeshBuffer<T>* weldBuffer(const IMeshBuffer* source, f32 tolerance, core::array<u16>& redirections)
{
    const T* vertices = static_cast<const T*>(source->getVertices());
    const u32 vertexCount = source->getVertexCount();
    CMeshBuffer<T>* buffer = new CMeshBuffer<T>();
    buffer->BoundingBox = source->getBoundingBox();
    buffer->Material = source->getMaterial();
    buffer->Vertices.reallocate(vertexCount);

    redirections.set_used(vertexCount);
    for (u32 i = 0; i < vertexCount; ++i) {
        u32 j = 0;
        while (j < i && !weldable(vertices[j], vertices[i], tolerance))
            ++j;
        if (j < i) {
            redirections[i] = redirections[j];
        } else {
            redirections[i] = static_cast<u16>(buffer->Vertices.size());
            buffer->Vertices.push_back(vertices[i]);
        }
    }

    const u16* indices = source->getIndices();
    buffer->Indices.reallocate(source->getIndexCount());
    for (u32 k = 0; k < source->getIndexCount(); ++k)
        buffer->Indices.push_back(redirections[indices[k]]);
    return buffer;
}

// calculateTangents at corner c of a triangle, the other two corners taken
// in turn after it.
void cornerTangents(const video::S3DVertexTangents* v, const u32* corners, u32 c, core::vector3df& normal,
                    core::vector3df& tangent, core::vector3df& binormal)
{
    const video::S3DVertexTangents& corner = v[corners[c]];
    const video::S3DVertexTangents& next = v[corners[(c + 1) % 3]];
    const video::S3DVertexTangents& last = v[corners[(c + 2) % 3]];
    CMeshManipulator::calculateTangents(normal, tangent, binormal, corner.Pos, next.Pos, last.Pos, corner.TCoords,
                                        next.TCoords, last.TCoords);
}

// Tangents from the triangles' own texture coordinates, each vertex written
// by the one triangle that has it as a corner.
void setFlatTangents(CMeshBuffer<video::S3DVertexTangents>* buffer, bool recalculateNormals)
{
    video::S3DVertexTangents* v = buffer->Vertices.pointer();
    forEachTriangle(buffer, [&](const u32* corners, const core::vector3df*) {
        for (u32 c = 0; c < 3; ++c) {
            video::S3DVertexTangents& corner = v[corners[c]];
            core::vector3df normal;
            cornerTangents(v, corners, c, normal, corner.Tangent, corner.Binormal);
            if (recalculateNormals)
                corner.Normal = normal;
        }
    });
}

bool sameCorner(const core::vector3df& a, const core::vector3df& b) { return within(a, b, SAME_CORNER_LIMIT); }

// Tangents summed over the triangles at each vertex, weighted by the corner's
// angle or by one, then normalised; triangles with two equal corners add
// nothing.
void setSmoothTangents(CMeshBuffer<video::S3DVertexTangents>* buffer, bool recalculateNormals, bool angleWeighted)
{
    video::S3DVertexTangents* v = buffer->Vertices.pointer();
    const u32 vertexCount = buffer->Vertices.size();
    for (u32 i = 0; i < vertexCount; ++i) {
        v[i].Tangent.set(0, 0, 0);
        v[i].Binormal.set(0, 0, 0);
        if (recalculateNormals)
            v[i].Normal.set(0, 0, 0);
    }

    forEachTriangle(buffer, [&](const u32* corners, const core::vector3df* p) {
        if (sameCorner(p[0], p[1]) || sameCorner(p[0], p[2]) || sameCorner(p[1], p[2]))
            return;
        f32 weights[3] = {1, 1, 1};
        if (angleWeighted && !cornerAngles(p, weights))
            return;
        for (u32 c = 0; c < 3; ++c) {
            video::S3DVertexTangents& corner = v[corners[c]];
            core::vector3df normal, tangent, binormal;
            cornerTangents(v, corners, c, normal, tangent, binormal);
            corner.Tangent += tangent * weights[c];
            corner.Binormal += binormal * weights[c];
            if (recalculateNormals)
                corner.Normal += normal * weights[c];
        }
    });

    for (u32 i = 0; i < vertexCount; ++i) {
        v[i].Tangent.normalize();
        v[i].Binormal.normalize();
        if (recalculateNormals)
            v[i].Normal.normalize();
    }
}

} // namespace

SMesh* CMeshManipulator::createMeshCopy(IMesh* mesh) const
{
    return buildMesh(mesh, [](const IMeshBuffer* source) {
        return buildForRecordType(source, [&](auto record) -> IMeshBuffer* {
            return copyBuffer<typename decltype(record)::type>(source);
        });
    });
}

SMesh* CMeshManipulator::createMeshWith2TCoords(IMesh* mesh) const
{
    return buildMesh(mesh, [](const IMeshBuffer* source) -> IMeshBuffer* {
        return convertBuffer<video::S3DVertex2TCoords>(
            source, [](const auto& vertex) { return with2TCoords(vertex); },
            "Cannot convert a mesh buffer to two texture coordinates");
    });
}

SMesh* CMeshManipulator::createMeshWithTangents(IMesh* mesh, bool recalculateNormals, bool smooth,
                                                bool angleWeighted) const
{
    return buildMesh(mesh, [&](const IMeshBuffer* source) -> IMeshBuffer* {
        CMeshBuffer<video::S3DVertexTangents>* buffer = convertBuffer<video::S3DVertexTangents>(
            source, [](const auto& vertex) { return withTangents(vertex); },
            "Cannot convert a mesh buffer to tangent vertices");
        if (buffer && smooth)
            setSmoothTangents(buffer, recalculateNormals, angleWeighted);
        else if (buffer)
            setFlatTangents(buffer, recalculateNormals);
        return buffer;
    });
}

SMesh* CMeshManipulator::createMeshUniquePrimitives(IMesh* mesh) const
{
    return buildMesh(mesh, [](const IMeshBuffer* source) {
        // Whole triangles only: one vertex for each of their corners.
        const u32 cornerCount = triangleCount(source) * 3;
        return buildForRecordType(source, [&](auto record) -> IMeshBuffer* {
            using T = typename decltype(record)::type;
            if (!canRebuild(source, cornerCount, "Cannot give a mesh buffer unique primitives"))
                return nullptr;
            return oneVertexPerIndex<T, T>(source, cornerCount, [](const T& v) { return v; });
        });
    });
}

SMesh* CMeshManipulator::createMeshWelded(IMesh* mesh, f32 tolerance) const
{
    core::array<u16> redirections;
    return buildMesh(mesh, [&](const IMeshBuffer* source) {
        IMeshBuffer* welded = nullptr;
        const bool known = visitVertexRecord(source->getVertexType(), [&](auto record) {
            // Kept vertices are numbered by 16-bit redirections.
            if (canRebuild(source, source->getVertexCount(), "Cannot create welded mesh"))
                welded = weldBuffer<typename decltype(record)::type>(source, tolerance, redirections);
        });
        if (!known)
            os::Printer::log("Cannot create welded mesh, vertex type unsupported", ELL_ERROR);
        return welded;
    });
}

SAnimatedMesh* CMeshManipulator::createAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type) const
{
    return new SAnimatedMesh(mesh, type);
}

void CMeshManipulator::calculateTangents(core::vector3df& normal, core::vector3df& tangent,
                                         core::vector3df& binormal, const core::vector3df& vt1,
                                         const core::vector3df& vt2, const core::vector3df& vt3,
                                         const core::vector2df& tc1, const core::vector2df& tc2,
                                         const core::vector2df& tc3)
{
    const core::vector3df e = vt1 - vt2;
    const core::vector3df f = vt3 - vt1;
    normal = f.crossProduct(e);
    normal.normalize();

    binormal = e * (tc3.X - tc1.X) - f * (tc1.X - tc2.X);
    binormal.normalize();
    tangent = e * (tc3.Y - tc1.Y) - f * (tc1.Y - tc2.Y);
    tangent.normalize();

    // Keep the frame right-handed about the normal.
    if (tangent.crossProduct(binormal).dotProduct(normal) < 0.0f) {
        tangent = -tangent;
        binormal = -binormal;
    }
}

} // namespace scene
} // namespace vuz
