#pragma once

#include "scene/ISceneNode.h"

namespace vuz {

namespace scene {

// Groups its children; draws nothing itself.
class CEmptySceneNode : public ISceneNode
{
public:
    CEmptySceneNode(s32 id);

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_EMPTY; }

protected:
    core::aabbox3df Box;
};

} // namespace scene
} // namespace vuz
