/*
 * Compares the time with a fixed limit on each step and hands an expired node to the scene
 * manager's deletion queue.
 */
#include "scene/animators/CSceneNodeAnimatorDelete.h"

#include "io/IAttributes.h"
#include "scene/ISceneManager.h"

namespace vuz {
namespace scene {

CSceneNodeAnimatorDelete::CSceneNodeAnimatorDelete(ISceneManager* manager, u32 finishTime)
    : FinishTime(finishTime), SceneManager(manager)
{}

// The scene's "VUD_Uzizir" parameter keeps every node alive.
void CSceneNodeAnimatorDelete::animateNode(ISceneNode* node, u32 timeMs)
{
    // The limit itself is still too early: with 1000, the node is queued from 1001 on.
    if (!node || timeMs <= FinishTime || !SceneManager)
        return;
    io::IAttributes* parameters = SceneManager->getParameters();
    if (parameters && parameters->getAttributeAsBool("VUD_Uzizir"))
        return;
    SceneManager->addToDeletionQueue(node);
}

ISceneNodeAnimator* CSceneNodeAnimatorDelete::createClone()
{
    // The finish time is absolute, so a clone made late gets no extra time.
    return new CSceneNodeAnimatorDelete(SceneManager, FinishTime);
}

} // namespace scene
} // namespace vuz
