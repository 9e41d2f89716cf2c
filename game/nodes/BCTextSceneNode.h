#pragma once

#include "core/vuzArray.h"
#include "scene/ISceneNode.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

namespace vuz {
namespace video {
class IVideoDriver;
} // namespace video
} // namespace vuz

// A node that collects textured quads in one batch per material and draws each
// batch with one call. The 2D renderer redirects its sprite and glyph quads
// into the application's text layer of this type.
class BCTextSceneNode : public vuz::scene::ISceneNode
{
public:
    enum CACHE_MODE : vuz::s32 {
        // Quads are kept until the node is drawn as a whole.
        CACHE_MODE_KEEP = 0,
        // One batch is kept and drawn whenever a quad of another material arrives.
        CACHE_MODE_BATCH = 1,
    };

    // Vertices one batch can address with its 16-bit indices.
    static constexpr vuz::u32 MAX_BATCH_VERTICES = 65536;

    static constexpr vuz::scene::ESCENE_NODE_TYPE SCENE_NODE_ID =
        static_cast<vuz::scene::ESCENE_NODE_TYPE>(vuz::scene::makeSceneNodeTypeCode('b', 'c', 't', 'x'));
    static constexpr const char* SceneNodeTypeName = "BCTextSceneNode";

    BCTextSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager, vuz::s32 id,
                    const vuz::core::vector3df& position, const vuz::core::quaternion& rotation,
                    const vuz::core::vector3df& scale);
    ~BCTextSceneNode() override;

    void ChangeCacheMode(CACHE_MODE mode) { m_CacheMode = mode; }
    CACHE_MODE GetCacheMode() const { return m_CacheMode; }

    void setAlpha(vuz::u8 alpha) { m_Alpha = alpha; }

    // Adds standard vertices and their indices (counted from the first of
    // them) under the material, lowering each vertex's z by 0.01 in the
    // caller's array. A quad whose indices run past its vertices, or that no
    // batch could address, is refused.
    void AppendQuad(vuz::video::SMaterial& material, void* vertices, vuz::u32 vertexCount,
                    const vuz::u16* indices, vuz::u32 indexCount);

    // Registers for the automatic pass.
    void OnRegisterSceneNode() override;
    // Draws every batch.
    void render(void* userData) override;
    // Draws every batch without depth writes; nothing in cache mode 0.
    virtual void renderIMM();

    // Cache mode 1: the one batch gets a default material and empty lists
    // that keep their storage; any other mode frees every batch.
    void ClearMeshBuffers();

    vuz::u32 getMaterialCount() const override { return m_MeshMatBufs.size(); }
    vuz::video::SMaterial& getMaterial(vuz::u32 i) override;
    const vuz::core::aabbox3df& getBoundingBox() const override { return m_BoundingBox; }
    vuz::scene::ESCENE_NODE_TYPE getType() const override { return SCENE_NODE_ID; }
    // An empty node under this node's parent; the caller holds one reference.
    vuz::scene::ISceneNode* clone() override;

    // What batch i holds.
    const vuz::core::array<vuz::video::S3DVertex>& GetBatchVertices(vuz::u32 i) const { return m_MeshVerticeBufs[i]; }
    const vuz::core::array<vuz::u16>& GetBatchIndices(vuz::u32 i) const { return m_MeshIndexBufs[i]; }

protected:
    // Vertices of batch 0 when it holds at least one quad, else null.
    vuz::video::S3DVertex* FirstQuad();

private:
    vuz::video::IVideoDriver* Driver() const;
    void DrawBatches(bool depthWrites);
    // The first batch of the material with room for the vertices, or -1.
    vuz::s32 FindBatch(const vuz::video::SMaterial& material, vuz::u32 vertexCount) const;
    vuz::u32 NewBatch(const vuz::video::SMaterial& material);
    void EmptyBatch(vuz::u32 i);
    void AppendToBatch(vuz::u32 batch, vuz::video::S3DVertex* vertices, vuz::u32 vertexCount,
                       const vuz::u16* indices, vuz::u32 indexCount);

    vuz::core::array<vuz::video::SMaterial> m_MeshMatBufs;
    vuz::core::array<vuz::core::array<vuz::video::S3DVertex>> m_MeshVerticeBufs;
    vuz::core::array<vuz::core::array<vuz::u16>> m_MeshIndexBufs;
    // Batch slots held, kept equal to the slots of the batch lists.
    vuz::u32 m_CacheMaxUsed;
    vuz::core::aabbox3df m_BoundingBox;
    CACHE_MODE m_CacheMode;
    vuz::u8 m_Alpha;
};
