/*
 * Creates animators with fixed default settings from a type number or a type name. A name is first
 * turned into a type, then both routes meet in one function that builds the animator and attaches
 * it to the target. Numbers and names share one table, whose positions are cast directly to enum
 * values. Most kinds are made by the scene manager, while the two camera controllers are
 * constructed here with the shared cursor control.
 */
#include "scene/CDefaultSceneNodeAnimatorFactory.h"

#include "gui/ICursorControl.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/cameras/CSceneNodeAnimatorCameraFPS.h"
#include "scene/cameras/CSceneNodeAnimatorCameraOrbit.h"
#include "scene/collision/ISceneNodeAnimatorCollisionResponse.h"

#include <cstring>

namespace vuz {
namespace scene {

namespace {
// Must equal the number of names before the null entry. The index queries trust this count, while
// the name search stops at the null, so a new type needs both changed, along with a case in build.
const u32 ANIMATOR_TYPE_COUNT = 9;

// Indexed by type, ended by a null entry.
const c8* const SceneNodeAnimatorTypeNames[] = {
    "flyCircle", "flyStraight",       "followSpline", "rotation",   "texture",
    "deletion",  "collisionResponse", "cameraFPS",    "cameraOrbit", nullptr,
};
} // namespace

CDefaultSceneNodeAnimatorFactory::CDefaultSceneNodeAnimatorFactory(ISceneManager* manager,
                                                                   gui::ICursorControl* cursorControl)
    : Manager(manager), CursorControl(cursorControl)
{
    // The cursor control may be null; the destructor repeats the test so that each grab has its
    // drop.
    if (CursorControl)
        CursorControl->grab();
}

CDefaultSceneNodeAnimatorFactory::~CDefaultSceneNodeAnimatorFactory()
{
    if (CursorControl)
        CursorControl->drop();
}

// Uses Manager without a test, so callers must rule out null first. The new animator is not
// attached here.
ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::build(ESCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target)
{
    const core::vector3df zero(0.0f, 0.0f, 0.0f);
    switch (type) {
    case ESNAT_FLY_CIRCLE:
        return Manager->createFlyCircleAnimator(zero, 10.0f, 0.001f, core::vector3df(0.0f, 1.0f, 0.0f));
    case ESNAT_FLY_STRAIGHT:
        return Manager->createFlyStraightAnimator(zero, core::vector3df(100.0f, 100.0f, 100.0f), 10000, true);
    case ESNAT_FOLLOW_SPLINE: {
        // A two-point path, so that the default animator has a stretch to follow.
        core::array<core::vector3df> points;
        points.push_back(zero);
        points.push_back(core::vector3df(10.0f, 5.0f, 10.0f));
        return Manager->createFollowSplineAnimator(0, points, 1.0f, 0.5f);
    }
    case ESNAT_ROTATION:
        return Manager->createRotationAnimator(core::vector3df(0.3f, 0.0f, 0.0f));
    case ESNAT_TEXTURE:
        return Manager->createTextureAnimator(core::array<video::ITexture*>(), 250, true);
    case ESNAT_DELETION:
        return Manager->createDeleteAnimator(5000);
    case ESNAT_COLLISION_RESPONSE:
        // The target is also passed as the node to be moved, and may be null; the collision world
        // starts as null.
        return Manager->createCollisionResponseAnimator(nullptr, target, core::vector3df(30.0f, 60.0f, 30.0f),
                                                        core::vector3df(0.0f, -100.0f, 0.0f), zero, 0.0005f);
    case ESNAT_CAMERA_FPS:
        return new CSceneNodeAnimatorCameraFPS(CursorControl, 100.0f, 500.0f, 0.0f, nullptr, 0, false);
    case ESNAT_CAMERA_ORBIT:
        return new CSceneNodeAnimatorCameraOrbit(CursorControl, -1500.0f, 200.0f, 1500.0f);
    default:
        return nullptr;
    }
}

// The caller gets the creation reference; the target holds its own.
ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type,
                                                                              ISceneNode* target)
{
    if (!Manager)
        return nullptr;
    ISceneNodeAnimator* animator = build(type, target);
    // A type that cannot be built leaves the target untouched. Without a target the animator is
    // still returned, unattached.
    if (animator && target)
        target->addAnimator(animator);
    return animator;
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(const c8* typeName, ISceneNode* target)
{
    // An unknown or null name becomes ESNAT_UNKNOWN, which build answers with null.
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
    // The cast above requires the enum values to run from 0 to 8 in the order of the name table;
    // index 3, for instance, must be the value of ESNAT_ROTATION.
    return ESNAT_UNKNOWN;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(u32 index) const
{
    if (index < ANIMATOR_TYPE_COUNT)
        return SceneNodeAnimatorTypeNames[index];
    return nullptr;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const
{
    // The cast to unsigned turns a negative value into a large index, so the range test rejects it
    // as well.
    return getCreateableSceneNodeAnimatorTypeName(static_cast<u32>(type));
}

ESCENE_NODE_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getTypeFromName(const c8* name) const
{
    if (!name)
        return ESNAT_UNKNOWN;
    for (u32 i = 0; SceneNodeAnimatorTypeNames[i]; ++i) {
        // The position of the match is the type itself: "texture" is found at 4 and returned as
        // value 4.
        if (std::strcmp(name, SceneNodeAnimatorTypeNames[i]) == 0)
            return static_cast<ESCENE_NODE_ANIMATOR_TYPE>(i);
    }
    return ESNAT_UNKNOWN;
}

} // namespace scene
} // namespace vuz
