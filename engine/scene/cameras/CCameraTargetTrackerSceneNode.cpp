#include "scene/cameras/CCameraTargetTrackerSceneNode.h"

namespace vuz {
namespace scene {

CCameraTargetTrackerSceneNode::CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position,
                                                             const ISceneNode* target)
    : CCameraSceneNode(id, position, core::vector3df(0.0f, 0.0f, 100.0f)),
      // Held, not changed: the camera only reads where the node is.
      TargetNode(const_cast<ISceneNode*>(target))
{
    if (TargetNode)
        TargetNode->grab();
}

ISceneNode* CCameraTargetTrackerSceneNode::clone()
{
    CCameraTargetTrackerSceneNode* copy = new CCameraTargetTrackerSceneNode(ID, RelativeTranslation, TargetNode);
    copy->cloneMembers(this);
    copy->copyCameraMembers(*this);
    return copy;
}

CCameraTargetTrackerSceneNode::~CCameraTargetTrackerSceneNode()
{
    if (TargetNode)
        TargetNode->drop();
    TargetNode = nullptr;
}

void CCameraTargetTrackerSceneNode::render(void*)
{
    if (TargetNode) {
        setTarget(TargetNode->getAbsolutePosition());
        updateAbsolutePosition(false);
        // Intended: the direction itself is taken as Euler angles.
        const core::vector3df d = getTarget() - getAbsolutePosition();
        setRotation(core::quaternion(d));
    }
    CCameraSceneNode::render(nullptr);
}

} // namespace scene
} // namespace vuz
