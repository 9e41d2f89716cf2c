/*
 * Matches attributes by position and name, so a run of floats is read until the first mismatch,
 * and draws random variations in hundredths.
 */
#include "scene/ParticleAffectorHelpers.h"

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

s32 readParticleAttributeFloats(io::IAttributes* in, s32 start, const c8* const* names, f32* const* fields,
                                u32 count)
{
    s32 index = start;
    for (u32 k = 0; k < count; ++k, ++index) {
        // On a mismatch the fields from k on keep their values, and the caller can resume at this
        // index.
        if (!isParticleAttributeAt(in, index, names[k]))
            return index;
        *fields[k] = in->getAttributeAsFloat(index);
    }
    return index;
}

f32 drawParticleVariation(f32 variation)
{
    const f32 steps = variation * 100.0f;
    // Also false for NaN.
    if (!(steps >= 1.0f && steps < 2147483648.0f))
        return 0.0f;
    // A variation of 0.25 gives 25 steps, so results run from 0.00 to 0.24.
    const s32 k = static_cast<s32>(steps);
    return static_cast<f32>(os::Randomizer::rand() % k) / 100.0f;
}

} // namespace scene
} // namespace vuz
