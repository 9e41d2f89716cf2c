#pragma once

#include "scene/meshes/IDynamicMeshBuffer.h"

namespace vuz {
namespace scene {

// The engine's dynamic mesh buffer: a material, a box and one reference to
// each of its vertex and index buffers, which other buffers may share.
class CDynamicMeshBuffer : public IDynamicMeshBuffer
{
public:
    CDynamicMeshBuffer(video::E_VERTEX_TYPE vertexType, video::E_INDEX_TYPE indexType);
    ~CDynamicMeshBuffer() override;
    CDynamicMeshBuffer(const CDynamicMeshBuffer&) = delete;
    CDynamicMeshBuffer& operator=(const CDynamicMeshBuffer&) = delete;

    video::E_PRIMITIVE_TYPE getPrimitiveType() const override { return video::EPT_TRIANGLES; }

    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }

    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
    void recalculateBoundingBox() override;

    IVertexBuffer& getVertexBuffer() const override { return *VertexBuffer; }
    IIndexBuffer& getIndexBuffer() const override { return *IndexBuffer; }
    void setVertexBuffer(IVertexBuffer* vertexBuffer) override { replaceHeld(VertexBuffer, vertexBuffer); }
    void setIndexBuffer(IIndexBuffer* indexBuffer) override { replaceHeld(IndexBuffer, indexBuffer); }

private:
    video::SMaterial Material;
    core::aabbox3df BoundingBox;
    IVertexBuffer* VertexBuffer;
    IIndexBuffer* IndexBuffer;
};

} // namespace scene
} // namespace vuz
