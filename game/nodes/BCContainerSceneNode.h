#pragma once

#include "scene/ISceneNode.h"

// Groups nodes to fade or scale them together: draws its visible children
// itself, in its own pass, and hands an alpha or a scale on to each of them.
class BCContainerSceneNode : public vuz::scene::ISceneNode
{
public:
    static constexpr vuz::scene::ESCENE_NODE_TYPE SCENE_NODE_ID =
        static_cast<vuz::scene::ESCENE_NODE_TYPE>(vuz::scene::makeSceneNodeTypeCode('b', 'c', 'c', 't'));

    BCContainerSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager, vuz::s32 id,
                         const vuz::core::vector3df& position, const vuz::core::quaternion& rotation,
                         const vuz::core::vector3df& scale);

    // Registers for the automatic pass while visible. A child that registers
    // itself is drawn in its own pass as well.
    void OnRegisterSceneNode() override;
    // The visible children, in list order, without user data.
    void render(void* userData) override;

    // Every child's material 0 becomes the vertex-alpha material with this
    // whole-draw alpha, clamped to 0 ... 1 (what is no number gives 0).
    void SetAlpha(float alpha);
    // Scales every child; the container's own scale stays.
    void setScale(const vuz::core::vector3df& scale) override;
    // The child at that position in list order; there must be one.
    vuz::scene::ISceneNode* GetElem(int index);

    const vuz::core::aabbox3df& getBoundingBox() const override { return m_box; }
    vuz::video::SMaterial& getMaterial(vuz::u32) override { return m_material; }
    vuz::u32 getMaterialCount() const override { return 1; }
    vuz::scene::ESCENE_NODE_TYPE getType() const override { return SCENE_NODE_ID; }
    // Not copied.
    vuz::scene::ISceneNode* clone() override { return nullptr; }

private:
    vuz::core::aabbox3df m_box;
    vuz::video::SMaterial m_material;
};
