#pragma once

#include "scene/ISceneNode.h"

namespace vuz {

namespace scene {

// Groups its children; draws nothing itself.
class CEmptySceneNode : public ISceneNode
{
public:
    // Joins the parent with culling off.
    CEmptySceneNode(ISceneNode* parent, ISceneManager* manager, s32 id);
    // Keeps the base's culling.
    CEmptySceneNode(s32 id);

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_EMPTY; }

    // A copy without a parent; the caller holds the one reference.
    ISceneNode* clone() override;
    // Null arguments take this node's own. With a parent the copy is the
    // parent's and the pointer borrowed; without one it is the caller's.
    virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

protected:
    core::aabbox3df Box;
};

} // namespace scene
} // namespace vuz
