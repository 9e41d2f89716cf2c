#pragma once

#include "scene/particles/IParticleAttractionAffector.h"

namespace vuz {
namespace scene {

// Moves positions straight towards (or away from) Point at Speed units per
// second; velocities stay as they are.
class CParticleAttractionAffector : public IParticleAttractionAffector
{
public:
    CParticleAttractionAffector(const core::vector3df& point, f32 speed, bool attract, bool affectX, bool affectY,
                                bool affectZ);

    void affect(u32 now, SParticle* particles, u32 count) override;

    void setPoint(const core::vector3df& point) override { Point = point; }
    void setAttract(bool attract) override { Attract = attract; }
    void setAffectX(bool affect) override { AffectX = affect; }
    void setAffectY(bool affect) override { AffectY = affect; }
    void setAffectZ(bool affect) override { AffectZ = affect; }
    const core::vector3df& getPoint() const override { return Point; }
    bool getAttract() const override { return Attract; }
    bool getAffectX() const override { return AffectX; }
    bool getAffectY() const override { return AffectY; }
    bool getAffectZ() const override { return AffectZ; }

    // "Point", "Speed", "Attract", "AffectX", "AffectY" and "AffectZ".
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // By position from startIndex, as far as the names match.
    using IParticleAttractionAffector::deserializeAttributes;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    virtual void setSpeed(f32 speed) { Speed = speed; }
    virtual f32 getSpeed() const { return Speed; }

private:
    core::vector3df Point;
    f32 Speed;
    bool AffectX;
    bool AffectY;
    bool AffectZ;
    bool Attract;
    u32 LastTime;
};

} // namespace scene
} // namespace vuz
