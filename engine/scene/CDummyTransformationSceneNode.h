#pragma once

#include "scene/ISceneNode.h"

namespace vuz {

namespace scene {

// Carries a transformation for its children; draws nothing itself.
class CDummyTransformationSceneNode : public ISceneNode
{
public:
    CDummyTransformationSceneNode(s32 id);

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_DUMMY_TRANSFORMATION; }

protected:
    core::aabbox3df Box;
};

} // namespace scene
} // namespace vuz
