/*
 * Hands a node to the scene manager's deletion queue, instead of deleting it in mid-animation, on
 * each call whose time has reached DeleteTime.
 */
#include "scene/CSceneNodeAnimatorDelete.h"
#include "scene/ISceneManager.h"

namespace vuz {
namespace scene {

CSceneNodeAnimatorDelete::CSceneNodeAnimatorDelete(ISceneManager* manager, u32 when)
    : Manager(manager), DeleteTime(when)
{}

void CSceneNodeAnimatorDelete::animateNode(ISceneNode* node, u32 timeMs)
{
    if (node && Manager && timeMs >= DeleteTime)
        Manager->addToDeletionQueue(node);
}

// The copy keeps the same absolute time, not a fresh delay.
ISceneNodeAnimator* CSceneNodeAnimatorDelete::createClone()
{
    return new CSceneNodeAnimatorDelete(Manager, DeleteTime);
}

} // namespace scene
} // namespace vuz
