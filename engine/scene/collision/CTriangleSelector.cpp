/*
 * Turns the index and vertex data of a mesh into a flat triangle list and serves placed copies of
 * it. The constructor walks the buffers once, reading positions through PositionReader so that the
 * vertex layout does not matter afterwards. Queries end in copyPlaced, which combines the node's
 * current transformation with the caller's matrix and leaves the stored triangles untouched. Later
 * changes to the mesh therefore go unnoticed, while movement of the node does not.
 */
#include "scene/collision/CTriangleSelector.h"

#include "scene/ISceneNode.h"
#include "scene/meshes/IMesh.h"
#include "scene/meshes/IMeshBuffer.h"
#include "video/S3DVertexComponentArrays.h"

namespace vuz {
namespace scene {

namespace {

// Reads vertex positions of one buffer whatever its vertex type.
class PositionReader
{
public:
    // Settles the layout once per buffer, so read only has to switch on Kind. Component arrays are
    // tried as floats first and then as shorts, a zero return meaning that the accessor can be
    // used.
    explicit PositionReader(const IMeshBuffer& buffer) : Buffer(buffer), Kind(NONE)
    {
        if (buffer.getVertexType() != video::EVT_COMPONENT_ARRAYS) {
            Kind = RECORDS;
            return;
        }
        const video::S3DVertexComponentArrays* arrays =
            static_cast<const video::S3DVertexComponentArrays*>(buffer.getVertices());
        // Kind stays NONE here, and the selector skips the buffer.
        if (!arrays)
            return;
        if (arrays->getPositionAccessor(Floats) == 0)
            Kind = FLOATS;
        else if (arrays->getPositionAccessor(Shorts) == 0)
            Kind = SHORTS;
    }

    // False when the buffer's positions cannot be read at all.
    bool readable() const { return Kind != NONE; }

    // False when the vertex has no readable position.
    bool read(u32 i, core::vector3df& out) const
    {
        switch (Kind) {
        case RECORDS: {
            const core::vector3df* p = Buffer.getPosition(i);
            if (!p)
                return false;
            out = *p;
            return true;
        }
        // The accessors are given the index unchecked; the selector compares it with the vertex
        // count before calling.
        case FLOATS:
            out = Floats.get(i);
            return true;
        case SHORTS:
            out = Shorts.get(i);
            return true;
        default:
            return false;
        }
    }

private:
    enum EKind { NONE, RECORDS, FLOATS, SHORTS };

    // A reference, so a reader must not outlive its buffer.
    const IMeshBuffer& Buffer;
    EKind Kind;
    video::S3DVertexComponentArrays::SAccessorEx<core::vector3d, f32> Floats;
    video::S3DVertexComponentArrays::SAccessorEx<core::vector3d, s16> Shorts;
};

} // namespace

CTriangleSelector::CTriangleSelector(const IMesh* mesh, const ISceneNode* node) : SceneNode(node)
{
    if (!mesh)
        return;
    u32 indexTotal = 0;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        if (const IMeshBuffer* buffer = mesh->getMeshBuffer(b))
            indexTotal += buffer->getIndexCount();
    }
    // An upper bound that spares regrowth: buffers of 7 and 8 indices reserve 15 / 3 = 5 places
    // but yield 2 + 2 = 4 triangles. Skipped buffers are counted too.
    Triangles.reallocate(indexTotal / 3);

    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        if (!buffer || !buffer->getIndices())
            continue;
        const PositionReader reader(*buffer);
        // Only this buffer is lost; the others still contribute.
        if (!reader.readable())
            continue;
        const u16* indices = buffer->getIndices();
        const u32 vertexCount = buffer->getVertexCount();
        // Every buffer is read as a triangle list; one or two trailing indices are left over.
        for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3) {
            // A bad index names no vertex: the triangle is left out.
            if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
                continue;
            core::triangle3df triangle;
            // A triangle is stored only when all three corners could be read, so the list may be
            // shorter than the index count suggests.
            if (reader.read(indices[i], triangle.pointA) && reader.read(indices[i + 1], triangle.pointB) &&
                reader.read(indices[i + 2], triangle.pointC))
                Triangles.push_back(triangle);
        }
    }
}

CTriangleSelector::CTriangleSelector(const ISceneNode* node) : SceneNode(node)
{}

core::matrix4 CTriangleSelector::placement(const core::matrix4* transform) const
{
    core::matrix4 m;
    // Without a node the triangles stay in mesh space, apart from the caller's matrix.
    if (SceneNode)
        m = SceneNode->getAbsoluteTransformation();
    if (transform)
        m = *transform * m;
    return m;
}

core::triangle3df CTriangleSelector::placed(const core::triangle3df& triangle, const core::matrix4& m)
{
    // Works on a copy; transforming the stored triangle would add up the placements of successive
    // queries.
    core::triangle3df out(triangle);
    m.transformVect(out.pointA);
    m.transformVect(out.pointB);
    m.transformVect(out.pointC);
    return out;
}

s32 CTriangleSelector::copyPlaced(const core::array<core::triangle3df>& source, core::triangle3df* out, s32 arraySize,
                                  const core::matrix4* transform) const
{
    // Computed once, so all triangles of a query share one placement.
    const core::matrix4 m = placement(transform);
    // A negative size writes nothing and reports nothing: callers add the count to positions.
    s32 count = 0;
    // Stops at the shorter of the two: 12 triangles with room for 5 copy the first 5 and return 5.
    // The output must have arraySize slots.
    for (u32 i = 0; i < source.size() && count < arraySize; ++i, ++count)
        out[count] = placed(source[i], m);
    return count;
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::matrix4* transform) const
{
    outTriangleCount = copyPlaced(Triangles, triangles, arraySize, transform);
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::aabbox3df&, const core::matrix4* transform) const
{
    // Goes through the virtual overload, so a subclass that overrides that one also changes the
    // box and line queries.
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::line3df&, const core::matrix4* transform) const
{
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}

} // namespace scene
} // namespace vuz
