#pragma once

#include "scene/particles/CParticleEmitterBase.h"

namespace vuz {
namespace scene {

// Hands out one particle at the origin whenever the rate's interval has
// passed, however much time that was.
class CParticlePointEmitter : public CParticleEmitterBase<IParticleEmitter>
{
public:
    CParticlePointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                          const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin,
                          u32 lifeTimeMax, s32 maxAngleDegrees);

    s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
    using IParticleEmitter::deserializeAttributes;

private:
    // Reused by every emission; its position stays at the origin.
    SParticle Particle;
};

} // namespace scene
} // namespace vuz
