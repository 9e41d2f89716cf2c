/*
 * Passes drawing, alpha and scale on to the direct children by walking the child list. Nothing is
 * stored for later, so a child added after SetAlpha or setScale keeps its own values until the
 * next call.
 */
#include "nodes/BCContainerSceneNode.h"

#include "common/base/GameAssert.h"
#include "nodes/AutomaticPass.h"
#include "nodes/TVQMaterials.h"

BCContainerSceneNode::BCContainerSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager,
                                           vuz::s32 id, const vuz::core::vector3df& position,
                                           const vuz::core::quaternion& rotation, const vuz::core::vector3df& scale)
    : ISceneNode(parent, manager, id, position, rotation, scale), m_box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{
}

void BCContainerSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    RegisterInAutomaticPass(this, SceneManager);
    ISceneNode::OnRegisterSceneNode();
}

void BCContainerSceneNode::render(void*)
{
    for (vuz::scene::ISceneNode* child : Children)
        if (child->isVisible())
            child->render(nullptr);
}

void BCContainerSceneNode::SetAlpha(float alpha)
{
    const float clamped = alpha > 1.0f ? 1.0f : (alpha > 0.0f ? alpha : 0.0f);
    for (vuz::scene::ISceneNode* child : Children) {
        // Asked without checking the material count, so each child must have a material 0.
        vuz::video::SMaterial& material = child->getMaterial(0);
        material.setMaterialType(static_cast<vuz::video::E_MATERIAL_TYPE>(GMT_VERTEX_ALPHA_TRANS));
        material.setConstantAlpha(clamped);
    }
}

void BCContainerSceneNode::setScale(const vuz::core::vector3df& scale)
{
    for (vuz::scene::ISceneNode* child : Children)
        child->setScale(scale);
}

vuz::scene::ISceneNode* BCContainerSceneNode::GetElem(int index)
{
    int position = 0;
    // The comparison uses the position before it is incremented, so index 0 is the first child.
    for (vuz::scene::ISceneNode* child : Children)
        if (position++ == index)
            return child;
    // Reached for a negative index, an index past the end or an empty list.
    GAME_ASSERT(0);
    return nullptr;
}
