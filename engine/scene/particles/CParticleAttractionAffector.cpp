/*
 * Shifts each particle along the line to one point by a step that depends on elapsed time and
 * Speed, not on distance. Settings are saved and loaded as attributes in one fixed order.
 */
#include "scene/particles/CParticleAttractionAffector.h"

#include "io/IAttributes.h"
#include "scene/particles/ParticleAffectorHelpers.h"

#include <cmath>

namespace vuz {
namespace scene {

CParticleAttractionAffector::CParticleAttractionAffector(const core::vector3df& point, f32 speed, bool attract,
                                                         bool affectX, bool affectY, bool affectZ)
    : Point(point), Speed(speed), AffectX(affectX), AffectY(affectY), AffectZ(affectZ), Attract(attract), LastTime(0)
{}

void CParticleAttractionAffector::affect(u32 now, SParticle* particles, u32 count)
{
    // The clock runs while disabled, so enabling again makes no jump.
    f32 seconds = 0.0f;
    // The clock call must stay first: || stops at the first true operand, so a later place would
    // leave LastTime behind while disabled.
    if (!advanceParticleAffectorClock(LastTime, now, seconds) || !getEnabled() || count == 0)
        return;

    for (u32 i = 0; i < count; ++i) {
        SParticle& p = particles[i];
        core::vector3df dir = Point - p.position;
        const f32 lengthSq = dir.dotProduct(dir);
        // A particle exactly on Point keeps a zero direction and stays put; dividing by its length
        // would turn its position into NaN.
        if (lengthSq != 0.0f)
            dir *= 1.0f / std::sqrt(lengthSq);
        dir *= seconds * Speed;
        if (!Attract)
            dir = -dir;
        // Axes are masked after normalising, so the rest is not stretched to make up: direction
        // (0.6, 0.8, 0) with X off moves only 0.8 of the step.
        if (AffectX)
            p.position.X += dir.X;
        if (AffectY)
            p.position.Y += dir.Y;
        if (AffectZ)
            p.position.Z += dir.Z;
    }
}

void CParticleAttractionAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addVector3d("Point", Point, false);
    out->addFloat("Speed", Speed, false);
    out->addBool("Attract", Attract, false);
    out->addBool("AffectX", AffectX, false);
    out->addBool("AffectY", AffectY, false);
    out->addBool("AffectZ", AffectZ, false);
}

s32 CParticleAttractionAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                       io::SAttributeReadWriteOptions*)
{
    static const c8* const names[] = {"Point", "Speed", "Attract", "AffectX", "AffectY", "AffectZ"};
    // Must follow the order of names from index 2 on: k = 2 is "Attract", k = 5 is "AffectZ".
    bool* const flags[] = {&Attract, &AffectX, &AffectY, &AffectZ};
    return readParticleAttributes(in, startIndex, names, 6, [&](u32 k, s32 index) {
        if (k == 0)
            Point = in->getAttributeAsVector3d(index);
        else if (k == 1)
            Speed = in->getAttributeAsFloat(index);
        else
            *flags[k - 2] = in->getAttributeAsBool(index);
    });
}

} // namespace scene
} // namespace vuz
