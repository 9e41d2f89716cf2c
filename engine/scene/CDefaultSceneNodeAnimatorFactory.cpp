#include "scene/CDefaultSceneNodeAnimatorFactory.h"

#include "gui/ICursorControl.h"

#include <cstring>

namespace vuz {
namespace scene {

namespace {
const u32 ANIMATOR_TYPE_COUNT = 9;

// Indexed by type, ended by a null entry.
const c8* const SceneNodeAnimatorTypeNames[] = {
    "flyCircle", "flyStraight", "followSpline", "rotation", "texture",
    "deletion", "collisionResponse", "cameraFPS", "cameraMaya", nullptr,
};
} // namespace

CDefaultSceneNodeAnimatorFactory::CDefaultSceneNodeAnimatorFactory(ISceneManager* manager,
                                                                   gui::ICursorControl* cursorControl)
    : Manager(manager), CursorControl(cursorControl)
{
    if (CursorControl)
        CursorControl->grab();
}

CDefaultSceneNodeAnimatorFactory::~CDefaultSceneNodeAnimatorFactory()
{
    if (CursorControl)
        CursorControl->drop();
}

// Each type is built by one of the manager's create functions or a camera
// controller's constructor; none of the standard animator classes exists
// yet, so no type can be made.
ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE,
                                                                              ISceneNode*)
{
    return nullptr;
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(const c8* typeName,
                                                                              ISceneNode* target)
{
    return createSceneNodeAnimator(getTypeFromName(typeName), target);
}

u32 CDefaultSceneNodeAnimatorFactory::getCreatableSceneNodeAnimatorTypeCount() const
{
    return ANIMATOR_TYPE_COUNT;
}

ESCENE_NODE_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorType(u32 index) const
{
    if (index < ANIMATOR_TYPE_COUNT)
        return static_cast<ESCENE_NODE_ANIMATOR_TYPE>(index);
    return ESNAT_UNKNOWN;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(u32 index) const
{
    if (index < ANIMATOR_TYPE_COUNT)
        return SceneNodeAnimatorTypeNames[index];
    return nullptr;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(
    ESCENE_NODE_ANIMATOR_TYPE type) const
{
    return getCreateableSceneNodeAnimatorTypeName(static_cast<u32>(type));
}

ESCENE_NODE_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getTypeFromName(const c8* name) const
{
    if (!name)
        return ESNAT_UNKNOWN;
    for (u32 i = 0; SceneNodeAnimatorTypeNames[i]; ++i) {
        if (std::strcmp(name, SceneNodeAnimatorTypeNames[i]) == 0)
            return static_cast<ESCENE_NODE_ANIMATOR_TYPE>(i);
    }
    return ESNAT_UNKNOWN;
}

} // namespace scene
} // namespace vuz
