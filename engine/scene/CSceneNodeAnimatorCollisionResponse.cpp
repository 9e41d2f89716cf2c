#include "scene/CSceneNodeAnimatorCollisionResponse.h"
#include "scene/ITriangleSelector.h"

namespace vuz {
namespace scene {

CSceneNodeAnimatorCollisionResponse::CSceneNodeAnimatorCollisionResponse(
    ISceneManager* manager, ITriangleSelector* world, ISceneNode* node, const core::vector3df& ellipsoidRadius,
    const core::vector3df& gravityPerSecond, const core::vector3df& ellipsoidTranslation, f32 slidingSpeed)
    : Manager(manager), World(world), Object(node), Radius(ellipsoidRadius), Gravity(gravityPerSecond),
      Translation(ellipsoidTranslation), SlidingSpeed(slidingSpeed)
{
    if (World)
        World->grab();
}

CSceneNodeAnimatorCollisionResponse::~CSceneNodeAnimatorCollisionResponse()
{
    if (World)
        World->drop();
}

// Moves nothing yet: the motion comes with the standard animators.
void CSceneNodeAnimatorCollisionResponse::animateNode(ISceneNode*, u32)
{}

// Bound to one node and its input: not copied.
ISceneNodeAnimator* CSceneNodeAnimatorCollisionResponse::createClone()
{
    return nullptr;
}

} // namespace scene
} // namespace vuz
