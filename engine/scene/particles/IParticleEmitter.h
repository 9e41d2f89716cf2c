#pragma once

#include "core/SColor.h"
#include "core/vector3d.h"
#include "io/IAttributeExchangingObject.h"
#include "scene/particles/SParticle.h"

namespace vuz {
namespace scene {

enum E_PARTICLE_EMITTER_TYPE : s32 {
    EPET_POINT = 0,
    EPET_ANIMATED_MESH = 1,
    EPET_BOX = 2,
    EPET_CYLINDER = 3,
    EPET_MESH = 4,
    EPET_RING = 5,
    EPET_SPHERE = 6,
    EPET_COUNT = 7,
};

// Attribute names of the emitter types, indexed by E_PARTICLE_EMITTER_TYPE.
inline const c8* const ParticleEmitterTypeNames[] = {"Point", "AnimatedMesh", "Box", "Cylinder", "Mesh",
                                                     "Ring",  "Sphere",       nullptr};

// Makes the new particles of a particle system node.
class IParticleEmitter : public virtual io::IAttributeExchangingObject
{
public:
    ~IParticleEmitter() override {}

    // The particles made in this call. outArray points at records the
    // emitter owns, valid until its next call; left alone when nothing is due.
    virtual s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) = 0;

    // Velocity of new particles before the spread, in units per millisecond.
    virtual void setDirection(const core::vector3df& newDirection) = 0;
    virtual void setMinParticlesPerSecond(u32 minPPS) = 0;
    virtual void setMaxParticlesPerSecond(u32 maxPPS) = 0;
    virtual void setMinStartColor(const video::SColor& color) = 0;
    virtual void setMaxStartColor(const video::SColor& color) = 0;

    virtual const core::vector3df& getDirection() const = 0;
    virtual u32 getMinParticlesPerSecond() const = 0;
    virtual u32 getMaxParticlesPerSecond() const = 0;
    virtual const video::SColor& getMinStartColor() const = 0;
    virtual const video::SColor& getMaxStartColor() const = 0;

    // Reads the emitter's attributes; the index of its last one, so that the
    // caller reads on after it.
    virtual s32 deserializeAttributes(s32 /*startIndex*/, io::IAttributes* /*in*/,
                                      io::SAttributeReadWriteOptions* /*options*/)
    {
        return 0;
    }
    using io::IAttributeExchangingObject::deserializeAttributes;

    virtual E_PARTICLE_EMITTER_TYPE getType() const { return EPET_POINT; }
};

} // namespace scene
} // namespace vuz
