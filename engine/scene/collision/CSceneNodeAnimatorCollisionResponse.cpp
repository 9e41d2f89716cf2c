/*
 * Keeps one node from passing through the world's triangles. After something else has moved the
 * node, animateNode measures the move since the last step, sends it with gravity through the
 * collision manager and overwrites the node's position with the result. setNode binds the node and
 * restarts the clocks, both from the constructor and when animateNode is handed a different node.
 * Falling and FallStartTime carry a fall from one step to the next. The world selector is
 * reference-counted here, while node and manager are plain pointers.
 */
#include "scene/collision/CSceneNodeAnimatorCollisionResponse.h"

#include "core/os.h"
#include "io/IAttributes.h"
#include "scene/ExpectedAttributeReader.h"
#include "scene/ISceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/collision/ISceneCollisionManager.h"
#include "scene/collision/ITriangleSelector.h"

#include <cmath>

namespace vuz {
namespace scene {

CSceneNodeAnimatorCollisionResponse::CSceneNodeAnimatorCollisionResponse(
    ISceneManager* manager, ITriangleSelector* world, ISceneNode* node, const core::vector3df& ellipsoidRadius,
    const core::vector3df& gravityPerSecond, const core::vector3df& ellipsoidTranslation, f32 slidingSpeed)
    : LastPosition(0.0f, 0.0f, 0.0f), Radius(ellipsoidRadius), Gravity(gravityPerSecond * 0.001f),
      Translation(ellipsoidTranslation), World(world), Object(nullptr), Manager(manager), LastTime(0),
      FallStartTime(0), SlidingSpeed(slidingSpeed), Falling(false), IsCamera(false), AnimateCameraTarget(true),
      RefTriangle(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(0, 0, 0))
{
    if (World)
        World->grab();
    setNode(node);
}

CSceneNodeAnimatorCollisionResponse::~CSceneNodeAnimatorCollisionResponse()
{
    if (World)
        World->drop();
}

void CSceneNodeAnimatorCollisionResponse::setNode(ISceneNode* node)
{
    Object = node;
    if (Object) {
        // Starting from the current position keeps the distance between the old node and the new
        // one from counting as movement in the next step.
        LastPosition = Object->getPosition();
        IsCamera = Object->getType() == ESNT_CAMERA;
    }
    LastTime = FallStartTime = os::Timer::getTime();
}

void CSceneNodeAnimatorCollisionResponse::setWorld(ITriangleSelector* newWorld)
{
    // A fall does not carry over: the next step applies plain Gravity, and a new fall is timed
    // from the step that detects it.
    Falling = false;
    LastTime = FallStartTime = os::Timer::getTime();
    // Grabbed before the old one is dropped, so passing the selector already in use cannot release
    // its last reference.
    if (newWorld)
        newWorld->grab();
    if (World)
        World->drop();
    World = newWorld;
}

void CSceneNodeAnimatorCollisionResponse::animateNode(ISceneNode* node, u32 timeMs)
{
    // A change of node costs one step: the position is only recorded, and collision starts with
    // the next call.
    if (node != Object) {
        setNode(node);
        return;
    }
    if (!World || !Object)
        return;

    // timeMs has to run on the os::Timer clock, because setNode and setWorld seed LastTime from
    // it.
    const u32 diff = timeMs - LastTime;
    LastTime = timeMs;

    const core::vector3df pos = Object->getPosition();
    const core::vector3df vel = pos - LastPosition;

    // The fall speeds up with the time already spent falling.
    core::vector3df gravity = Gravity;
    // With a stored Gravity of -0.01, 100 ms into a fall and a 20 ms step, the pull is -0.01 *
    // 2000 = -20. A node not falling gets just -0.01, enough for the gravity pass to notice that
    // the ground is gone.
    if (Falling)
        gravity = Gravity * static_cast<f32>((timeMs - FallStartTime) * diff);

    const core::vector3df move = vel + gravity;
    const bool moving = std::fabs(move.X) > core::ROUNDING_ERROR_f32 || std::fabs(move.Y) > core::ROUNDING_ERROR_f32
        || std::fabs(move.Z) > core::ROUNDING_ERROR_f32;
    ISceneCollisionManager* collision = Manager ? Manager->getSceneCollisionManager() : nullptr;
    if (moving && collision) {
        core::triangle3df triangle = RefTriangle;
        bool falls = false;
        // The sweep starts at the last accepted position, not the present one, so the whole step
        // is tested. Translation is taken off to get the ellipsoid's centre and added back to the
        // result.
        core::vector3df result = collision->getCollisionResultPosition(
            World, LastPosition - Translation, Radius, vel, triangle, falls, SlidingSpeed, gravity);
        result += Translation;
        if (falls) {
            // Only the first falling step sets the start time; resetting it each step would keep
            // the fall from speeding up.
            if (!Falling)
                FallStartTime = timeMs;
            Falling = true;
        } else {
            Falling = false;
        }
        Object->setPosition(result);
    }

    // Has to run before LastPosition is updated. Moving from 0 to 5 and being stopped at 3 gives 3
    // - 0 - 5 = -2, so the target shifts back by 2 as the camera did.
    if (AnimateCameraTarget && IsCamera) {
        // Only the correction moves the target, so a stopped camera keeps its view.
        const core::vector3df correction = Object->getPosition() - LastPosition - vel;
        ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(Object);
        camera->setTarget(camera->getTarget() + correction);
    }
    LastPosition = Object->getPosition();
}

ISceneNodeAnimator* CSceneNodeAnimatorCollisionResponse::createClone()
{
    // Gravity is scaled back up because the constructor multiplies by 0.001. The clone grabs World
    // for itself and rebinds through animateNode once it runs on another node.
    return new CSceneNodeAnimatorCollisionResponse(Manager, World, Object, Radius, Gravity * 1000.0f, Translation,
                                                   SlidingSpeed);
}

void CSceneNodeAnimatorCollisionResponse::serializeAttributes(io::IAttributes* out,
                                                              io::SAttributeReadWriteOptions*) const
{
    if (!out)
        return;
    out->addVector3d("Radius", Radius, false);
    // Written in the stored scale and read back without conversion.
    out->addVector3d("Gravity", Gravity, false);
    out->addVector3d("Translation", Translation, false);
    out->addBool("AnimateCameraTarget", AnimateCameraTarget, false);
}

void CSceneNodeAnimatorCollisionResponse::deserializeAttributes(io::IAttributes* in,
                                                                io::SAttributeReadWriteOptions*)
{
    if (!in)
        return;
    const ExpectedAttributeReader read(in);
    read.expectVector("Radius", Radius);
    read.expectVector("Gravity", Gravity);
    read.expectVector("Translation", Translation);
    read.expectBool("AnimateCameraTarget", AnimateCameraTarget);
}

} // namespace scene
} // namespace vuz
