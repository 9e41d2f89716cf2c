#pragma once

#include "scene/particles/IParticleFadeOutAffector.h"

namespace vuz {
namespace scene {

// In its last FadeOutTime milliseconds a particle's colour runs from its
// start colour to TargetColor.
class CParticleFadeOutAffector : public IParticleFadeOutAffector
{
public:
    // A time of 0 becomes 1 ms, so the ratio never divides by 0.
    CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime);

    void affect(u32 now, SParticle* particles, u32 count) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    using IParticleFadeOutAffector::deserializeAttributes;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void setTargetColor(const video::SColor& targetColor) override { TargetColor = targetColor; }
    void setFadeOutTime(f32 fadeOutTime) override { FadeOutTime = fadeOutTime; }
    const video::SColor& getTargetColor() const override { return TargetColor; }
    f32 getFadeOutTime() const override { return FadeOutTime; }

private:
    video::SColor TargetColor;
    f32 FadeOutTime;
};

} // namespace scene
} // namespace vuz
