#pragma once

#include "scene/particles/CParticleEmitterBase.h"
#include "scene/particles/IParticleCylinderEmitter.h"

namespace vuz {
namespace scene {

// Places new particles on a horizontal disc (or only its rim) about a
// centre, then shifts them a random part of a length along the axis.
class CParticleCylinderEmitter : public CParticleEmitterBase<IParticleCylinderEmitter>
{
public:
    CParticleCylinderEmitter(const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length,
                             bool outlineOnly, const core::vector3df& direction, u32 minParticlesPerSecond,
                             u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                             const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                             s32 maxAngleDegrees);

    s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;

    void setCenter(const core::vector3df& center) override { Center = center; }
    void setNormal(const core::vector3df& normal) override { Normal = normal; }
    void setRadius(f32 radius) override { Radius = radius; }
    void setLength(f32 length) override { Length = length; }
    void setOutlineOnly(bool outlineOnly) override { OutlineOnly = outlineOnly; }

    const core::vector3df& getCenter() const override { return Center; }
    const core::vector3df& getNormal() const override { return Normal; }
    f32 getRadius() const override { return Radius; }
    f32 getLength() const override { return Length; }
    bool getOutlineOnly() const override { return OutlineOnly; }

    // "Center", "Normal", "Radius", "Length" and "OutlineOnly", then the rule's attributes.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Reads them by name; a missing or unusable shape value keeps the
    // emitter's own.
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
    using IParticleEmitter::deserializeAttributes;

private:
    core::vector3df Center;
    core::vector3df Normal;
    f32 Radius;
    f32 Length;
    bool OutlineOnly;
};

} // namespace scene
} // namespace vuz
