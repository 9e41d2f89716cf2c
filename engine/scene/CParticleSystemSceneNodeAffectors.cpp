/*
 * Implements the particle system node's affector factories. Each one passes its arguments in
 * unchanged order to the matching concrete class and returns the new object through its interface,
 * so callers need not know the concrete types. Nothing is attached to the node or remembered by
 * it: creating an affector does not yet make it act on this node's particles, and the caller is
 * left with the only pointer.
 */
#include "scene/CParticleAttractionAffector.h"
#include "scene/CParticleFadeOutAffector.h"
#include "scene/CParticleGravityAffector.h"
#include "scene/CParticleRotationAffector.h"
#include "scene/CParticleSizeAffector.h"
#include "scene/CParticleSpinAffector.h"
#include "scene/CParticleSystemSceneNode.h"

namespace vuz {
namespace scene {

IParticleAttractionAffector* CParticleSystemSceneNode::createAttractionAffector(const core::vector3df& point,
                                                                                f32 speed, bool attract,
                                                                                bool affectX, bool affectY,
                                                                                bool affectZ)
{
    return new CParticleAttractionAffector(point, speed, attract, affectX, affectY, affectZ);
}

IParticleFadeOutAffector* CParticleSystemSceneNode::createFadeOutParticleAffector(const video::SColor& targetColor,
                                                                                  u32 timeNeededToFadeOut)
{
    return new CParticleFadeOutAffector(targetColor, timeNeededToFadeOut);
}

IParticleGravityAffector* CParticleSystemSceneNode::createGravityAffector(const core::vector3df& gravity,
                                                                          u32 timeForceLost)
{
    return new CParticleGravityAffector(gravity, timeForceLost);
}

IParticleRotationAffector* CParticleSystemSceneNode::createRotationAffector(const core::vector3df& speed,
                                                                            const core::vector3df& pivotPoint)
{
    return new CParticleRotationAffector(speed, pivotPoint);
}

// Sizes come first and times second, and numeric types convert silently, so a swapped pair of
// arguments would still compile.
IParticleSizeAffector* CParticleSystemSceneNode::createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
                                                                    u32 fadeForTime)
{
    return new CParticleSizeAffector(targetSize, variation, growForTime, fadeForTime);
}

// Here the time comes before the variation, the reverse of createSizeAffector, where both times
// come last.
IParticleSpinAffector* CParticleSystemSceneNode::createSpinAffector(u32 spinTime, f32 variation)
{
    return new CParticleSpinAffector(spinTime, variation);
}

} // namespace scene
} // namespace vuz
