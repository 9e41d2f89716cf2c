#pragma once

#include "scene/particles/IParticleSpinAffector.h"

namespace vuz {
namespace scene {

// Writes each particle's spin angle: one full turn per SpinTime, shortened by
// the particle's own variation.
class CParticleSpinAffector : public IParticleSpinAffector
{
public:
    // A spin time of 0 becomes 1000 ms.
    CParticleSpinAffector(u32 spinTime, f32 variation);

    void affect(u32 now, SParticle* particles, u32 count) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    using IParticleSpinAffector::deserializeAttributes;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    // No repair here: a spin time of 0 stops the turning.
    void setSpinTime(f32 time) override;
    void setVariation(f32 variation) override { Variation = variation; }
    f32 getSpinTime() const override { return static_cast<f32>(SpinTime); }
    f32 getVariation() const override { return Variation; }

private:
    u32 SpinTime;
    f32 Variation;
};

} // namespace scene
} // namespace vuz
