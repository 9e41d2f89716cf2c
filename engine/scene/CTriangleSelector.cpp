/*
 * Gathers a mesh's triangles once, at construction, and hands out placed copies on request. The
 * three query overloads end in copyPlaced, which applies the node's transformation and then the
 * optional one of the caller. The box and line overloads do not narrow the result: they give the
 * same triangles as the plain one.
 */
#include "scene/CTriangleSelector.h"

#include "scene/IMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

CTriangleSelector::CTriangleSelector(IMesh* mesh, ISceneNode* node) : SceneNode(node)
{
    if (!mesh)
        return;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        if (!buffer)
            continue;
        const u16* indices = buffer->getIndices();
        const u32 vertexCount = buffer->getVertexCount();
        // Testing i + 2 leaves out an incomplete last triple, so 7 indices give the triples at 0
        // and 3; it also avoids the wrap that count - 2 would have for fewer than two indices.
        for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3) {
            // A bad index names no vertex: the triangle is left out.
            if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
                continue;
            Triangles.push_back(core::triangle3df(*buffer->getPosition(indices[i]),
                                                  *buffer->getPosition(indices[i + 1]),
                                                  *buffer->getPosition(indices[i + 2])));
        }
    }
}

CTriangleSelector::CTriangleSelector(ISceneNode* node) : SceneNode(node)
{}

s32 CTriangleSelector::copyPlaced(const core::array<core::triangle3df>& source, core::triangle3df* out, s32 arraySize,
                                  const core::matrix4* transform) const
{
    // Taken at query time, so a change of the node's transformation shows in the next result
    // without gathering the triangles again.
    core::matrix4 placement;
    if (SceneNode)
        placement = SceneNode->getAbsoluteTransformation();
    // The caller's transform is combined with the node's placement and does not replace it.
    if (transform)
        placement = *transform * placement;

    s32 count = 0;
    // Only the copy is transformed, so the stored triangles keep their mesh coordinates for the
    // next query. A full array ends the loop, so a result equal to arraySize can mean that more
    // triangles remain; a size of zero or less writes nothing.
    for (u32 i = 0; i < source.size() && count < arraySize; ++i, ++count) {
        out[count] = source[i];
        placement.transformVect(out[count].pointA);
        placement.transformVect(out[count].pointB);
        placement.transformVect(out[count].pointC);
    }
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
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::line3df&, const core::matrix4* transform) const
{
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}

} // namespace scene
} // namespace vuz
