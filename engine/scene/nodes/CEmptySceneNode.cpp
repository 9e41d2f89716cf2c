#include "scene/nodes/CEmptySceneNode.h"

namespace vuz {
namespace scene {

CEmptySceneNode::CEmptySceneNode(ISceneNode* parent, ISceneManager* manager, s32 id)
    : ISceneNode(parent, manager, id, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(),
                 core::vector3df(1.0f, 1.0f, 1.0f)),
      Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{
    setAutomaticCulling(EAC_OFF);
}

CEmptySceneNode::CEmptySceneNode(s32 id)
    : ISceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{}

// Nothing of its own to draw.
void CEmptySceneNode::render(void*)
{}

ISceneNode* CEmptySceneNode::clone()
{
    CEmptySceneNode* copy = new CEmptySceneNode(ID);
    copy->cloneMembers(this);
    copy->Box = Box;
    return copy;
}

ISceneNode* CEmptySceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    if (!newParent)
        newParent = Parent;
    if (!newManager)
        newManager = SceneManager;
    ISceneNode* copy = clone();
    if (newParent) {
        newParent->addChild(copy);
        // The copy already hangs under its parent, so nothing else would hand
        // back the manager cloneMembers cleared; without it the copied
        // children could never register.
        copy->setSceneManager(newManager);
        copy->drop();
    }
    return copy;
}

} // namespace scene
} // namespace vuz
