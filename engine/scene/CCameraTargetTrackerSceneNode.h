#pragma once

#include "scene/CCameraSceneNode.h"

namespace vuz {
namespace scene {

// A camera that looks at one node wherever it goes; it holds the node.
class CCameraTargetTrackerSceneNode : public CCameraSceneNode
{
public:
    CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position, const ISceneNode* target);
    ~CCameraTargetTrackerSceneNode() override;

    // Aims at the target's current place before building the view.
    void OnRegisterSceneNode() override;
    const ISceneNode* getTargetNode() const override { return TargetNode; }
    ISceneNode* getTargetNode() override { return TargetNode; }

protected:
    ISceneNode* TargetNode;
};

} // namespace scene
} // namespace vuz
