#pragma once

#include "scene/ISceneNode.h"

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

    // Draws every batch.
    void render(void* userData) override;
    // Draws every batch without depth writes; nothing in cache mode 0.
    virtual void renderIMM();

    // Cache mode 1: empties the one batch and keeps its storage; any other
    // mode frees every batch.
    void ClearMeshBuffers();

    const vuz::core::aabbox3df& getBoundingBox() const override { return m_BoundingBox; }
    vuz::scene::ESCENE_NODE_TYPE getType() const override { return SCENE_NODE_ID; }

private:
    // Batch slots held, kept equal to the slots of the batch lists.
    vuz::u32 m_CacheMaxUsed;
    vuz::core::aabbox3df m_BoundingBox;
    CACHE_MODE m_CacheMode;
    vuz::u8 m_Alpha;
};
