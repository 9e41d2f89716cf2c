/*
 * Creates the two buffers a dynamic mesh buffer starts with, gives back its references at the end,
 * and fits its box to the vertex positions on request.
 */
#include "scene/meshes/CDynamicMeshBuffer.h"

#include "scene/meshes/CIndexBuffer.h"
#include "scene/meshes/CVertexBuffer.h"

namespace vuz {
namespace scene {

CDynamicMeshBuffer::CDynamicMeshBuffer(video::E_VERTEX_TYPE vertexType, video::E_INDEX_TYPE indexType)
    : BoundingBox(-1, -1, -1, 1, 1, 1), VertexBuffer(new CVertexBuffer(vertexType)),
      IndexBuffer(new CIndexBuffer(indexType))
{
}

CDynamicMeshBuffer::~CDynamicMeshBuffer()
{
    if (VertexBuffer)
        VertexBuffer->drop();
    if (IndexBuffer)
        IndexBuffer->drop();
}

void CDynamicMeshBuffer::recalculateBoundingBox()
{
    const IVertexBuffer& vertices = getVertexBuffer();
    if (vertices.size() == 0) {
        BoundingBox.reset(0, 0, 0);
        return;
    }
    // Starts from a real vertex, since a box grown from the origin would enclose the origin too.
    BoundingBox.reset(vertices[0].Pos);
    for (u32 i = 1; i < vertices.size(); ++i)
        BoundingBox.addInternalPoint(vertices[i].Pos);
}

} // namespace scene
} // namespace vuz
