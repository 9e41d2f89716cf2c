#pragma once

#include "scene/particles/CParticleEmitterBase.h"
#include "scene/particles/IParticleBoxEmitter.h"

namespace vuz {
namespace scene {

// Places new particles anywhere inside a box.
class CParticleBoxEmitter : public CParticleEmitterBase<IParticleBoxEmitter>
{
public:
    CParticleBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction, u32 minParticlesPerSecond,
                        u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                        const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees);

    s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;

    void setBox(const core::aabbox3df& box) override { Box = box; }
    const core::aabbox3df& getBox() const override { return Box; }

    // "Box" holds half the box's extent and "Center" its middle; the rule's
    // attributes follow.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // A list without "Center" gives a box centred on the origin.
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
    using IParticleEmitter::deserializeAttributes;

private:
    core::aabbox3df Box;
};

} // namespace scene
} // namespace vuz
