/*
 * Hands out UV animators stamped with the current timer time, through the engine's generic factory
 * interface or through typed calls that take speeds. Creation by type number gives a motionless
 * animator, while createAnimatorUV and addAnimatorUV pass the caller's speeds on. These routes
 * take the start time from Now, so an animator's first step is measured from its creation.
 * InitSceneNodeAnimatorFactory builds the factory and gives it to the scene manager.
 */
#include "nodes/BCSceneNodeAnimatorFactory.h"

#include "common/base/GameAssert.h"
#include "core/ITimer.h"
#include "nodes/BCSceneNodeAnimatorUV.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"

using vuz::core::vector2df;
using vuz::scene::ESCENE_NODE_ANIMATOR_TYPE;
using vuz::scene::ISceneNodeAnimator;

namespace {
// Indexed by type - EBCSNAT_UV, ended by a null entry.
const char* const BCSceneNodeAnimatorTypeNames[] = {"UV", nullptr};

// One past the highest type number, 11 + 1 = 12, so indices 0 to 11 are in range and an index
// equals its type number.
const vuz::u32 TYPE_COUNT = EBCSNAT_UV + 1;
} // namespace

BCSceneNodeAnimatorFactory::BCSceneNodeAnimatorFactory(vuz::scene::ISceneManager* manager, const vuz::ITimer* timer)
    : Manager(manager), Timer(timer)
{
    // This grab is matched by the single drop in the destructor; without a timer both are skipped.
    if (Timer)
        Timer->grab();
}

BCSceneNodeAnimatorFactory::~BCSceneNodeAnimatorFactory()
{
    if (Timer)
        Timer->drop();
}

vuz::u32 BCSceneNodeAnimatorFactory::Now() const
{
    return Timer ? Timer->getTime() : 0;
}

ISceneNodeAnimator* BCSceneNodeAnimatorFactory::createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type,
                                                                        vuz::scene::ISceneNode* target)
{
    if (type != static_cast<ESCENE_NODE_ANIMATOR_TYPE>(EBCSNAT_UV))
        return nullptr;
    BCSceneNodeAnimatorUV* animator = new BCSceneNodeAnimatorUV(Now());
    // The reference from new is not dropped here, unlike in addAnimatorUV, so the returned pointer
    // still carries it even when a target is given.
    if (target)
        target->addAnimator(animator);
    return animator;
}

ISceneNodeAnimator* BCSceneNodeAnimatorFactory::createSceneNodeAnimator(const char*, vuz::scene::ISceneNode*)
{
    GAME_ASSERT(0);
    return nullptr;
}

vuz::u32 BCSceneNodeAnimatorFactory::getCreatableSceneNodeAnimatorTypeCount() const
{
    return TYPE_COUNT;
}

ESCENE_NODE_ANIMATOR_TYPE BCSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorType(vuz::u32 idx) const
{
    if (idx < TYPE_COUNT)
        return static_cast<ESCENE_NODE_ANIMATOR_TYPE>(idx);
    return vuz::scene::ESNAT_UNKNOWN;
}

const char* BCSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(vuz::u32 idx) const
{
    // The name table starts at type 11, so index 11 reads slot 0. A smaller index such as 3 would
    // wrap around in the unsigned subtraction below.
    GAME_ASSERT(idx >= EBCSNAT_UV);
    if (idx < TYPE_COUNT)
        return BCSceneNodeAnimatorTypeNames[idx - EBCSNAT_UV];
    return nullptr;
}

const char* BCSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const
{
    // Checked as a signed value first: cast straight to unsigned, -1 would become 4294967295 and
    // pass the assert in the index overload.
    const vuz::s32 idx = type;
    GAME_ASSERT(idx >= EBCSNAT_UV);
    return getCreateableSceneNodeAnimatorTypeName(static_cast<vuz::u32>(idx));
}

BCSceneNodeAnimatorUV* BCSceneNodeAnimatorFactory::createAnimatorUV(vuz::f32 rotationSpeed, const vector2df& center,
                                                                    const vector2df& translationSpeed,
                                                                    const vector2df& scaleSpeed)
{
    return new BCSceneNodeAnimatorUV(Now(), rotationSpeed, center, translationSpeed, scaleSpeed);
}

void BCSceneNodeAnimatorFactory::addAnimatorUV(vuz::scene::ISceneNode* node, vuz::f32 rotationSpeed,
                                               const vector2df& center, const vector2df& translationSpeed,
                                               const vector2df& scaleSpeed)
{
    if (!node)
        return;
    BCSceneNodeAnimatorUV* animator = createAnimatorUV(rotationSpeed, center, translationSpeed, scaleSpeed);
    node->addAnimator(animator);
    // Gives up the reference from new, so the node's own is the one that keeps the animator alive.
    animator->drop();
}

void InitSceneNodeAnimatorFactory(vuz::scene::ISceneManager* mgr, const vuz::ITimer* timer)
{
    if (!mgr)
        GAME_ASSERT(0);
    // With the engine's default factory in place the count is 1 before this call and 2 after it,
    // so a second call fails here.
    GAME_ASSERT(mgr->getRegisteredSceneNodeAnimatorFactoryCount() < 2);
    BCSceneNodeAnimatorFactory* factory = new BCSceneNodeAnimatorFactory(mgr, timer);
    mgr->registerSceneNodeAnimatorFactory(factory);
    factory->drop();
}
