#include "nodes/BCTextSceneNode.h"

BCTextSceneNode::BCTextSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager, vuz::s32 id,
                                 const vuz::core::vector3df& position, const vuz::core::quaternion& rotation,
                                 const vuz::core::vector3df& scale)
    : ISceneNode(parent, manager, id, position, rotation, scale), m_CacheMaxUsed(0),
      m_BoundingBox(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), m_CacheMode(CACHE_MODE_KEEP), m_Alpha(255)
{
}

BCTextSceneNode::~BCTextSceneNode()
{
}

// Quads arrive only through the 2D renderer's materials, which do not exist
// yet, so the node never holds a batch to draw.
void BCTextSceneNode::render(void*)
{
}

void BCTextSceneNode::renderIMM()
{
}

void BCTextSceneNode::ClearMeshBuffers()
{
    // Mode 1 keeps its one batch slot (there is none yet); the other modes
    // give every slot back.
    if (m_CacheMode != CACHE_MODE_BATCH)
        m_CacheMaxUsed = 0;
}
