#pragma once

#include "scene/particles/IParticleRotationAffector.h"

namespace vuz {
namespace scene {

// Turns positions about PivotPoint by Speed degrees per second, about X, then
// Y, then Z; velocities stay as they are.
class CParticleRotationAffector : public IParticleRotationAffector
{
public:
    CParticleRotationAffector(const core::vector3df& speed, const core::vector3df& pivotPoint);

    void affect(u32 now, SParticle* particles, u32 count) override;

    // "Speed" and "PivotPoint".
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // By position from startIndex, as far as the names match.
    using IParticleRotationAffector::deserializeAttributes;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void setPivotPoint(const core::vector3df& point) override { PivotPoint = point; }
    void setSpeed(const core::vector3df& speed) override { Speed = speed; }
    const core::vector3df& getPivotPoint() const override { return PivotPoint; }
    const core::vector3df& getSpeed() const override { return Speed; }

private:
    core::vector3df PivotPoint;
    core::vector3df Speed;
    u32 LastTime;
};

} // namespace scene
} // namespace vuz
