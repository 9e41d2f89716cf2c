#include "nodes/BCSceneNodeAnimatorFactory.h"

#include "common/base/GameAssert.h"
#include "scene/ISceneManager.h"

using vuz::scene::ESCENE_NODE_ANIMATOR_TYPE;
using vuz::scene::ISceneNodeAnimator;

namespace {
// Indexed by type - EBCSNAT_UV, ended by a null entry.
const char* const BCSceneNodeAnimatorTypeNames[] = {"UV", nullptr};

const vuz::u32 TYPE_COUNT = EBCSNAT_UV + 1;
} // namespace

BCSceneNodeAnimatorFactory::BCSceneNodeAnimatorFactory(vuz::scene::ISceneManager* manager) : Manager(manager)
{
}

// Type 11 is the texture-coordinate animator, which is not built yet: no type
// makes anything for now.
ISceneNodeAnimator* BCSceneNodeAnimatorFactory::createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE,
                                                                        vuz::scene::ISceneNode*)
{
    return nullptr;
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
    GAME_ASSERT(idx >= EBCSNAT_UV);
    if (idx < TYPE_COUNT)
        return BCSceneNodeAnimatorTypeNames[idx - EBCSNAT_UV];
    return nullptr;
}

const char* BCSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const
{
    const vuz::s32 idx = type;
    GAME_ASSERT(idx >= EBCSNAT_UV);
    return getCreateableSceneNodeAnimatorTypeName(static_cast<vuz::u32>(idx));
}

void InitSceneNodeAnimatorFactory(vuz::scene::ISceneManager* mgr)
{
    if (!mgr)
        GAME_ASSERT(0);
    GAME_ASSERT(mgr->getRegisteredSceneNodeAnimatorFactoryCount() < 2);
    BCSceneNodeAnimatorFactory* factory = new BCSceneNodeAnimatorFactory(mgr);
    mgr->registerSceneNodeAnimatorFactory(factory);
    factory->drop();
}
