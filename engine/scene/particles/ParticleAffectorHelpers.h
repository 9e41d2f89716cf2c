#pragma once

#include "core/vuzTypes.h"

#include <functional>

namespace vuz {
namespace io {
class IAttributes;
} // namespace io

namespace scene {

// Whether the attribute at index exists and has exactly that name: affectors
// read their settings by position and stop at the first foreign name.
bool isParticleAttributeAt(io::IAttributes* in, s32 index, const c8* name);

// Reads consecutive attributes from start on while their names match the
// expected ones, calling read(k, index) for the k-th; returns the index after
// the last one read.
s32 readParticleAttributes(io::IAttributes* in, s32 start, const c8* const* names, u32 count,
                           const std::function<void(u32 k, s32 index)>& read);

// The same for attributes that are all floats.
s32 readParticleAttributeFloats(io::IAttributes* in, s32 start, const c8* const* names, f32* const* fields,
                                u32 count);

// The clock of the affectors that act on the time since their previous call:
// false on the first call (a lastTime of 0), which only records now;
// otherwise the seconds passed, as an unsigned difference of milliseconds.
bool advanceParticleAffectorClock(u32& lastTime, u32 now, f32& seconds);

// A per-particle variation in percent, 0.00 up to just below variation in
// steps of 0.01, drawn with one rand. Variations that give no whole step
// (below 0.01) or no s32 step count draw nothing and give 0.
f32 drawParticleVariation(f32 variation);

} // namespace scene
} // namespace vuz
