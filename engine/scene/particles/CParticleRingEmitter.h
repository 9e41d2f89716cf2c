#pragma once

#include "scene/particles/CParticleEmitterBase.h"
#include "scene/particles/IParticleRingEmitter.h"

namespace vuz {
namespace scene {

// Places new particles on a horizontal ring about a centre, up to half the
// ring's thickness inside or outside its radius.
class CParticleRingEmitter : public CParticleEmitterBase<IParticleRingEmitter>
{
public:
    CParticleRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
                         const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                         const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin,
                         u32 lifeTimeMax, s32 maxAngleDegrees);

    s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;

    void setCenter(const core::vector3df& center) override { Center = center; }
    void setRadius(f32 radius) override { Radius = radius; }
    void setRingThickness(f32 ringThickness) override { RingThickness = ringThickness; }

    const core::vector3df& getCenter() const override { return Center; }
    f32 getRadius() const override { return Radius; }
    f32 getRingThickness() const override { return RingThickness; }

    // "Center", "Radius" and "RingThickness", then the rule's attributes.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Reads them by name; a missing or unusable shape value keeps the
    // emitter's own.
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
    using IParticleEmitter::deserializeAttributes;

private:
    core::vector3df Center;
    f32 Radius;
    f32 RingThickness;
};

} // namespace scene
} // namespace vuz
