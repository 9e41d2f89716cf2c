/*
 * Makes the affectors for the particle system node. The create methods with parameters only
 * construct an object: the caller owns the new reference, and the affector has no effect on the
 * node until addAffector is called. createDefaultAffector picks one of them by kind while a saved
 * node is being read, and readAffectors then fills in the saved values, adds the affector and
 * drops its own reference.
 */
#include "scene/particles/CParticleAttractionAffector.h"
#include "scene/particles/CParticleFadeOutAffector.h"
#include "scene/particles/CParticleGravityAffector.h"
#include "scene/particles/CParticleRotationAffector.h"
#include "scene/particles/CParticleSizeAffector.h"
#include "scene/particles/CParticleSpinAffector.h"
#include "scene/particles/CParticleSystemSceneNode.h"

namespace vuz {
namespace scene {

// The values an affector about to be read starts with.
IParticleAffector* CParticleSystemSceneNode::createDefaultAffector(s32 type)
{
    const core::vector3df origin(0.0f, 0.0f, 0.0f);
    // A new affector kind needs a case here, or its saved entries are passed over when a node is
    // read.
    switch (type) {
    case EPAT_ATTRACT:
        // Attracts towards the origin at speed 1 on all three axes.
        return createAttractionAffector(origin, 1.0f, true, true, true, true);
    case EPAT_FADE_OUT:
        // The target has every channel at 0, alpha included, and is reached over a time of 1000.
        return createFadeOutParticleAffector(video::SColor(0x00000000), 1000);
    case EPAT_GRAVITY:
        return createGravityAffector(core::vector3df(0.0f, -0.03f, 0.0f), 1000);
    case EPAT_ROTATE:
        return createRotationAffector(core::vector3df(5.0f, 5.0f, 5.0f), origin);
    case EPAT_SIZE:
        // Target size 1 without variation, a growing time of 1000 and a fading time of 0.
        return createSizeAffector(1.0f, 0.0f, 1000, 0);
    case EPAT_SPIN:
        return createSpinAffector(1000, 0.0f);
    default:
        // Null is an expected answer: readAffectors skips the entry and goes on with the next one.
        return nullptr;
    }
}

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

IParticleSizeAffector* CParticleSystemSceneNode::createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
                                                                    u32 fadeForTime)
{
    return new CParticleSizeAffector(targetSize, variation, growForTime, fadeForTime);
}

IParticleSpinAffector* CParticleSystemSceneNode::createSpinAffector(u32 spinTime, f32 variation)
{
    // A spin time of 0 is turned into 1000 by the constructor. To get an affector that does not
    // turn, call setSpinTime(0) afterwards.
    return new CParticleSpinAffector(spinTime, variation);
}

} // namespace scene
} // namespace vuz
