/*
 * Holds the steps that affectors share: reading settings from an ordered attribute list, measuring
 * the time between calls and drawing a random variation. The readers build on one another, and
 * each returns the index where it stopped, so that a further reader can continue from there.
 */
#include "scene/particles/ParticleAffectorHelpers.h"

#include "core/os.h"
#include "io/IAttributes.h"

#include <cstring>

namespace vuz {
namespace scene {

bool isParticleAttributeAt(io::IAttributes* in, s32 index, const c8* name)
{
    const c8* found = in->getAttributeName(index);
    return found && std::strcmp(found, name) == 0;
}

s32 readParticleAttributes(io::IAttributes* in, s32 start, const c8* const* names, u32 count,
                           const std::function<void(u32 k, s32 index)>& read)
{
    s32 index = start;
    for (u32 k = 0; k < count; ++k, ++index) {
        if (!isParticleAttributeAt(in, index, names[k]))
            return index;
        read(k, index);
    }
    return index;
}

s32 readParticleAttributeFloats(io::IAttributes* in, s32 start, const c8* const* names, f32* const* fields,
                                u32 count)
{
    return readParticleAttributes(in, start, names, count,
                                  [&](u32 k, s32 index) { *fields[k] = in->getAttributeAsFloat(index); });
}

bool advanceParticleAffectorClock(u32& lastTime, u32 now, f32& seconds)
{
    if (lastTime == 0) {
        lastTime = now;
        return false;
    }
    // The unsigned subtraction survives a wrap of the millisecond counter: from 4294967290 to 10
    // is 16 milliseconds, so 0.016 seconds.
    seconds = static_cast<f32>(now - lastTime) / 1000.0f;
    lastTime = now;
    return true;
}

f32 drawParticleVariation(f32 variation)
{
    const f32 steps = variation * 100.0f;
    // Also false for NaN.
    if (!(steps >= 1.0f && steps < 2147483648.0f))
        return 0.0f;
    // At least 1 here, so the modulo never divides by zero. A variation of 2.5 gives k = 250 and
    // results from 0.00 to 2.49.
    const s32 k = static_cast<s32>(steps);
    return static_cast<f32>(os::Randomizer::rand() % k) / 100.0f;
}

} // namespace scene
} // namespace vuz
