#pragma once

#include "scene/nodes/IDummyTransformationSceneNode.h"

namespace vuz {

namespace scene {

// Carries a transformation for its children; draws nothing itself.
class CDummyTransformationSceneNode : public IDummyTransformationSceneNode
{
public:
    CDummyTransformationSceneNode(s32 id);

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_DUMMY_TRANSFORMATION; }
    // The caller owns the copy.
    ISceneNode* clone() override;

    core::matrix4& getRelativeTransformationMatrix() override { return RelativeTransformationMatrix; }
    // Keeps the matrix as given, scale included, and sets position, rotation
    // and scale from it.
    void setRelativeTransformationMatrix(const core::matrix4& m) override;

protected:
    core::matrix4 RelativeTransformationMatrix;
    core::aabbox3df Box;
};

} // namespace scene
} // namespace vuz
