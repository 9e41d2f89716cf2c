/*
 * Moves particles around a pivot by turning their positions a little in each step. The angle comes
 * from the time since the previous call, kept in LastTime, so one instance should serve one stream
 * of increasing times.
 */
#include "scene/particles/CParticleRotationAffector.h"

#include "io/IAttributes.h"
#include "scene/particles/ParticleAffectorHelpers.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {

// Turns (a, b) in their plane by degrees; sine and cosine in double, used as floats.
void turnParticleOffset(f32& a, f32& b, f32 degrees)
{
    const f64 radians = static_cast<f64>(degrees) * 0.017453292519943295;
    const f32 c = static_cast<f32>(std::cos(radians));
    const f32 s = static_cast<f32>(std::sin(radians));
    // Kept because b needs the old a as well: (1, 0) turned by 90 degrees gives (0, 1).
    const f32 oldA = a;
    a = oldA * c - b * s;
    b = oldA * s + b * c;
}

} // namespace

CParticleRotationAffector::CParticleRotationAffector(const core::vector3df& speed, const core::vector3df& pivotPoint)
    : PivotPoint(pivotPoint), Speed(speed), LastTime(0)
{}

void CParticleRotationAffector::affect(u32 now, SParticle* particles, u32 count)
{
    f32 seconds = 0.0f;
    // The clock is advanced first, even when disabled or without particles, so that idle time is
    // not made up later in one large turn.
    if (!advanceParticleAffectorClock(LastTime, now, seconds) || !getEnabled() || count == 0)
        return;

    for (u32 i = 0; i < count; ++i) {
        core::vector3df p = particles[i].position - PivotPoint;
        if (Speed.X != 0.0f)
            turnParticleOffset(p.Y, p.Z, seconds * Speed.X);
        // Works on the offset already turned about X, so the order of the three turns affects the
        // result. A Speed.Y of 90 over 0.02 seconds turns it by 1.8 degrees.
        if (Speed.Y != 0.0f)
            turnParticleOffset(p.X, p.Z, seconds * Speed.Y);
        if (Speed.Z != 0.0f)
            turnParticleOffset(p.X, p.Y, seconds * Speed.Z);
        particles[i].position = PivotPoint + p;
    }
}

void CParticleRotationAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addVector3d("Speed", Speed, false);
    out->addVector3d("PivotPoint", PivotPoint, false);
}

s32 CParticleRotationAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                     io::SAttributeReadWriteOptions*)
{
    static const c8* const names[] = {"Speed", "PivotPoint"};
    return readParticleAttributes(in, startIndex, names, 2, [&](u32 k, s32 index) {
        (k == 0 ? Speed : PivotPoint) = in->getAttributeAsVector3d(index);
    });
}

} // namespace scene
} // namespace vuz
