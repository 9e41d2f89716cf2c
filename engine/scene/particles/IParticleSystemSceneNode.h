/*
 * Declares the interface through which callers build and drive a particle system. A caller makes
 * an emitter or affector with a create call, attaches it with setEmitter or addAffector, which
 * take a hold of their own, and then gives up the reference the create call handed over. The
 * emitter fills in new SParticle records, and the affectors then change them. Size, billboard
 * type, transparency and the choice of world or local space apply to the node as a whole.
 */
#pragma once

#include "core/dimension2d.h"
#include "scene/ISceneNode.h"
#include "scene/particles/EParticleBillboardTypes.h"
#include "scene/particles/IParticleAffector.h"
#include "scene/particles/IParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/particles/IParticleAttractionAffector.h"
#include "scene/particles/IParticleBoxEmitter.h"
#include "scene/particles/IParticleCylinderEmitter.h"
#include "scene/particles/IParticleEmitter.h"
#include "scene/particles/IParticleFadeOutAffector.h"
#include "scene/particles/IParticleGravityAffector.h"
#include "scene/particles/IParticleMeshEmitter.h"
#include "scene/particles/IParticleRingEmitter.h"
#include "scene/particles/IParticleRotationAffector.h"
#include "scene/particles/IParticleSizeAffector.h"
#include "scene/particles/IParticleSphereEmitter.h"
#include "scene/particles/IParticleSpinAffector.h"

namespace vuz {
namespace scene {

class IAnimatedMeshSceneNode;
class IMesh;

// A node that emits, moves and draws particles. The create operations hand
// the caller a new emitter or affector with one reference and attach nothing.
class IParticleSystemSceneNode : public ISceneNode
{
public:
    IParticleSystemSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                             const core::vector3df& scale)
        : ISceneNode(id, position, rotation, scale)
    {}

    // One size for the whole node, unlike SParticle::size, which a size affector fills for each
    // particle.
    virtual void setParticleSize(const core::dimension2d<f32>& size) = 0;
    // Global particles live in world space; local ones in the node's.
    virtual void setParticlesAreGlobal(bool global) = 0;
    // Callers must expect null, since setEmitter accepts it.
    virtual IParticleEmitter* getEmitter() = 0;
    // Holds the new emitter (which may be null) and releases the old one.
    virtual void setEmitter(IParticleEmitter* emitter) = 0;
    // Holds it; the same affector may be added twice.
    virtual void addAffector(IParticleAffector* affector) = 0;
    // This interface has no call to take out a single affector: to lose one, remove them all and
    // add the others again.
    virtual void removeAllAffectors() = 0;

    // With useNormalDirection the velocity comes from the vertex normal divided by
    // normalDirectionModifier. Velocities are in units per millisecond, so a unit normal and a
    // modifier of 100 give 0.01, which is 10 units per second. A larger modifier therefore means
    // slower particles.
    virtual IParticleAnimatedMeshSceneNodeEmitter* createAnimatedMeshSceneNodeEmitter(
        IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
        f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
        u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
        u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees) = 0;
    // Rates and lifetimes follow the rules in particle_emission, where the upper bound is not
    // reached unless both bounds are equal. Rates of 5 and 10 draw 5 to 9 particles per second,
    // and lifetimes of 2000 and 4000 draw 2000 to 3999 milliseconds. After a long gap one call
    // yields at most twice the maximum rate, here 20 particles.
    virtual IParticleBoxEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                                  u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                                  const video::SColor& minStartColor,
                                                  const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                  u32 lifeTimeMax, s32 maxAngleDegrees) = 0;
    virtual IParticleCylinderEmitter* createCylinderEmitter(
        const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length, bool outlineOnly,
        const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
        const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
        s32 maxAngleDegrees) = 0;
    virtual IParticleMeshEmitter* createMeshEmitter(IMesh* mesh, bool useNormalDirection,
                                                    const core::vector3df& direction, f32 normalDirectionModifier,
                                                    s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
                                                    u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                    const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                    u32 lifeTimeMax, s32 maxAngleDegrees) = 0;
    // By the rule of particle_emission::spread, maxAngleDegrees turns the direction in three
    // planes by separate whole degrees: 10 gives -10 to 9 in each, and 0 leaves the direction
    // exact.
    virtual IParticleEmitter* createPointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
                                                 u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                 const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                 u32 lifeTimeMax, s32 maxAngleDegrees) = 0;
    virtual IParticleRingEmitter* createRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
                                                    const core::vector3df& direction, u32 minParticlesPerSecond,
                                                    u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                    const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                    u32 lifeTimeMax, s32 maxAngleDegrees) = 0;
    virtual IParticleSphereEmitter* createSphereEmitter(const core::vector3df& center, f32 radius,
                                                        const core::vector3df& direction, u32 minParticlesPerSecond,
                                                        u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                        const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                        u32 lifeTimeMax, s32 maxAngleDegrees) = 0;

    virtual IParticleAttractionAffector* createAttractionAffector(const core::vector3df& point, f32 speed,
                                                                  bool attract, bool affectX, bool affectY,
                                                                  bool affectZ) = 0;
    virtual IParticleFadeOutAffector* createFadeOutParticleAffector(const video::SColor& targetColor,
                                                                    u32 timeNeededToFadeOut) = 0;
    virtual IParticleGravityAffector* createGravityAffector(const core::vector3df& gravity, u32 timeForceLost) = 0;
    // Both arguments have the same type, so swapping them still compiles: the speed, in degrees
    // per second about each axis, comes first and the pivot second.
    virtual IParticleRotationAffector* createRotationAffector(const core::vector3df& speed,
                                                              const core::vector3df& pivotPoint) = 0;
    // Variation is a percentage that only shrinks: a target of 10 with a variation of 20 gives
    // sizes from just above 8 up to 10.
    virtual IParticleSizeAffector* createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
                                                      u32 fadeForTime) = 0;
    // Variation only shortens the period: 2000 milliseconds with a variation of 25 gives turns
    // lasting from just over 1500 up to 2000.
    virtual IParticleSpinAffector* createSpinAffector(u32 spinTime, f32 variation) = 0;

    virtual u32 getNumberOfParticles() const = 0;
    virtual void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) = 0;
    // Below 1 the drawn colours are pulled towards the fade-out target colour.
    virtual void setTransparency(f32 transparency) = 0;
};

} // namespace scene
} // namespace vuz
