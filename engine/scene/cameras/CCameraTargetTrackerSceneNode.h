#pragma once

#include "scene/cameras/CCameraSceneNode.h"

namespace vuz {
namespace scene {

// A camera that looks at one node wherever it goes; it holds the node.
// Its own type keeps the camera animators, which steer only plain cameras, off it.
class CCameraTargetTrackerSceneNode : public CCameraSceneNode
{
public:
    CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position, const ISceneNode* target);
    ~CCameraTargetTrackerSceneNode() override;

    // Aims at the target's current place; the view follows from the next
    // registration on.
    void render(void* userData) override;
    ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA_TARGET_TRACKER; }
    const ISceneNode* getTargetNode() const override { return TargetNode; }
    ISceneNode* getTargetNode() override { return TargetNode; }
    // Tracks the same node; without a parent, the caller's one reference.
    ISceneNode* clone() override;

    // Binds a target read from a scene file that came later in the file.
    void OnRegisterSceneNode() override;
    // The camera's keys, then "TargetNodeId": the target's id.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // The target is the scene's node with that id, looked for now and once
    // more at the first registration; the id -1 names no node.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

protected:
    void setTargetNode(ISceneNode* target);
    void bindTargetNode();

    ISceneNode* TargetNode;
    // A target named by a scene file and not found yet.
    s32 TargetNodeId = -1;
    bool TargetUnbound = false;
    bool TargetSearched = false;
};

} // namespace scene
} // namespace vuz
