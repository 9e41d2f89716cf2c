/*
 * Implements the particle system node's emitter factories and the copying of its current emitter.
 * The factories build a concrete emitter from their arguments and return it without installing it
 * in the node. The copy works through the same factories: it finds the current emitter's concrete
 * class, reads the shared settings into one helper and the shape's own settings through its
 * getters, then creates a fresh emitter of that kind. A setting therefore survives copying only if
 * it has a getter and is passed to the factory.
 */
#include "scene/CParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/CParticleBoxEmitter.h"
#include "scene/CParticleCylinderEmitter.h"
#include "scene/CParticleMeshEmitter.h"
#include "scene/CParticlePointEmitter.h"
#include "scene/CParticleRingEmitter.h"
#include "scene/CParticleSphereEmitter.h"
#include "scene/CParticleSystemSceneNode.h"
#include "scene/IAnimatedMeshSceneNode.h"

namespace vuz {
namespace scene {

namespace {

// What every emitter kind shares, read through its getters.
struct ParticleEmissionCopy
{
    // A template, so it needs no common base class that offers all these getters; an emitter type
    // lacking one of them fails to compile here. The concrete type must be passed, which is why
    // copyEmitter casts first.
    template <class Emitter>
    explicit ParticleEmissionCopy(const Emitter& e)
        : Direction(e.getDirection()), MinRate(e.getMinParticlesPerSecond()), MaxRate(e.getMaxParticlesPerSecond()),
          MinColor(e.getMinStartColor()), MaxColor(e.getMaxStartColor()), MinLife(e.getMinLifeTime()),
          MaxLife(e.getMaxLifeTime()), MaxAngle(e.getMaxAngleDegrees())
    {}

    // Held by value, so the settings don't depend on the source emitter once they have been read.
    core::vector3df Direction;
    // Rates, colours and life times are each kept as a minimum and maximum pair, in the order the
    // factories take them. Neighbouring members share a type, so swapping two in a call would
    // compile unnoticed.
    u32 MinRate;
    u32 MaxRate;
    video::SColor MinColor;
    video::SColor MaxColor;
    u32 MinLife;
    u32 MaxLife;
    s32 MaxAngle;
};

} // namespace

// The node may be null, as copyEmitter passes null on when the source emitter has no node.
IParticleAnimatedMeshSceneNodeEmitter* CParticleSystemSceneNode::createAnimatedMeshSceneNodeEmitter(
    IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
    f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticleAnimatedMeshSceneNodeEmitter(node, useNormalDirection, direction, normalDirectionModifier,
                                                     mbNumber, everyMeshVertex, minParticlesPerSecond,
                                                     maxParticlesPerSecond, minStartColor, maxStartColor,
                                                     lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

// The shared settings, from the direction to the maximum angle, close the argument list in the
// same order in every factory here; only the shape arguments before them differ. A new emitter
// kind that keeps this order can be copied in the same way as the others.
IParticleBoxEmitter* CParticleSystemSceneNode::createBoxEmitter(const core::aabbox3df& box,
                                                                const core::vector3df& direction,
                                                                u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                                                const video::SColor& minStartColor,
                                                                const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                                u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticleBoxEmitter(box, direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                   maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleCylinderEmitter* CParticleSystemSceneNode::createCylinderEmitter(
    const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length, bool outlineOnly,
    const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
    const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
    s32 maxAngleDegrees)
{
    return new CParticleCylinderEmitter(center, radius, normal, length, outlineOnly, direction, minParticlesPerSecond,
                                        maxParticlesPerSecond, minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax,
                                        maxAngleDegrees);
}

IParticleMeshEmitter* CParticleSystemSceneNode::createMeshEmitter(
    IMesh* mesh, bool useNormalDirection, const core::vector3df& direction, f32 normalDirectionModifier,
    s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
    const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
    s32 maxAngleDegrees)
{
    return new CParticleMeshEmitter(mesh, useNormalDirection, direction, normalDirectionModifier, mbNumber,
                                    everyMeshVertex, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                    maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

// A point has no shape settings, so this takes just the shared ones and returns the general
// emitter interface.
IParticleEmitter* CParticleSystemSceneNode::createPointEmitter(const core::vector3df& direction,
                                                               u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                                               const video::SColor& minStartColor,
                                                               const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                               u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticlePointEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                     maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleRingEmitter* CParticleSystemSceneNode::createRingEmitter(
    const core::vector3df& center, f32 radius, f32 ringThickness, const core::vector3df& direction,
    u32 minParticlesPerSecond, u32 maxParticlesPerSecond, const video::SColor& minStartColor,
    const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticleRingEmitter(center, radius, ringThickness, direction, minParticlesPerSecond,
                                    maxParticlesPerSecond, minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax,
                                    maxAngleDegrees);
}

IParticleSphereEmitter* CParticleSystemSceneNode::createSphereEmitter(
    const core::vector3df& center, f32 radius, const core::vector3df& direction, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticleSphereEmitter(center, radius, direction, minParticlesPerSecond, maxParticlesPerSecond,
                                      minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

// Only the engine's own emitter classes can be copied: the life times and
// the spread are read through their getters.
IParticleEmitter* CParticleSystemSceneNode::copyEmitter(ISceneNode*& nodeCopy)
{
    // With no current emitter each cast gives null, so control falls through to the final return.
    // A match also covers classes derived from the tested one, and those are copied as the tested
    // kind, without whatever they add.
    if (auto* e = dynamic_cast<CParticleBoxEmitter*>(Emitter)) {
        // Built inside the branch, because only here is the concrete type known. The steps are the
        // same for each kind: cast, read the shared settings, call the factory.
        const ParticleEmissionCopy c(*e);
        return createBoxEmitter(e->getBox(), c.Direction, c.MinRate, c.MaxRate, c.MinColor, c.MaxColor, c.MinLife,
                                c.MaxLife, c.MaxAngle);
    }
    if (auto* e = dynamic_cast<CParticleCylinderEmitter*>(Emitter)) {
        const ParticleEmissionCopy c(*e);
        return createCylinderEmitter(e->getCenter(), e->getRadius(), e->getNormal(), e->getLength(),
                                     e->getOutlineOnly(), c.Direction, c.MinRate, c.MaxRate, c.MinColor, c.MaxColor,
                                     c.MinLife, c.MaxLife, c.MaxAngle);
    }
    if (auto* e = dynamic_cast<CParticleRingEmitter*>(Emitter)) {
        const ParticleEmissionCopy c(*e);
        return createRingEmitter(e->getCenter(), e->getRadius(), e->getRingThickness(), c.Direction, c.MinRate,
                                 c.MaxRate, c.MinColor, c.MaxColor, c.MinLife, c.MaxLife, c.MaxAngle);
    }
    if (auto* e = dynamic_cast<CParticleSphereEmitter*>(Emitter)) {
        const ParticleEmissionCopy c(*e);
        return createSphereEmitter(e->getCenter(), e->getRadius(), c.Direction, c.MinRate, c.MaxRate, c.MinColor,
                                   c.MaxColor, c.MinLife, c.MaxLife, c.MaxAngle);
    }
    if (auto* e = dynamic_cast<CParticlePointEmitter*>(Emitter)) {
        const ParticleEmissionCopy c(*e);
        return createPointEmitter(c.Direction, c.MinRate, c.MaxRate, c.MinColor, c.MaxColor, c.MinLife, c.MaxLife,
                                  c.MaxAngle);
    }
    // The copy gets the same mesh pointer as the source, so both emitters place particles on one
    // mesh; the mesh itself is not duplicated.
    if (auto* e = dynamic_cast<CParticleMeshEmitter*>(Emitter)) {
        const ParticleEmissionCopy c(*e);
        return createMeshEmitter(e->getMesh(), e->getUseNormalDirection(), c.Direction,
                                 e->getNormalDirectionModifier(), e->getMBNumber(), e->getEveryMeshVertex(),
                                 c.MinRate, c.MaxRate, c.MinColor, c.MaxColor, c.MinLife, c.MaxLife, c.MaxAngle);
    }
    if (auto* e = dynamic_cast<CParticleAnimatedMeshSceneNodeEmitter*>(Emitter)) {
        const ParticleEmissionCopy c(*e);
        // The emitter only borrows the node; the caller keeps the copy's reference.
        IAnimatedMeshSceneNode* node = e->getAnimatedMeshSceneNode();
        // This is the one branch that writes nodeCopy. For the other kinds it keeps the value the
        // caller passed in, so the caller should set it to null beforehand to tell whether a node
        // was cloned.
        nodeCopy = node ? node->clone() : nullptr;
        // The clone is held as a plain scene node, so it is cast back to the animated interface. A
        // null clone stays null through the cast, and the emitter is still created, just without a
        // node.
        return createAnimatedMeshSceneNodeEmitter(dynamic_cast<IAnimatedMeshSceneNode*>(nodeCopy), e->getUseNormalDirection(), c.Direction,
                                                  e->getNormalDirectionModifier(), e->getMBNumber(),
                                                  e->getEveryMeshVertex(), c.MinRate, c.MaxRate, c.MinColor,
                                                  c.MaxColor, c.MinLife, c.MaxLife, c.MaxAngle);
    }
    // Reached when there is no emitter or its class is none of those tested, so callers must be
    // ready for null.
    return nullptr;
}

} // namespace scene
} // namespace vuz
