#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace io {
class IAttributes;
} // namespace io

namespace scene {

// Whether the attribute at index exists and has exactly that name: affectors
// read their settings by position and stop at the first foreign name.
bool isParticleAttributeAt(io::IAttributes* in, s32 index, const c8* name);

// Reads consecutive floats while the names match, from start on; returns the
// index after the last one read.
s32 readParticleAttributeFloats(io::IAttributes* in, s32 start, const c8* const* names, f32* const* fields,
                                u32 count);

// A per-particle variation in percent, 0.00 up to just below variation in
// steps of 0.01, drawn with one rand. Variations that give no whole step
// (below 0.01) or no s32 step count draw nothing and give 0.
f32 drawParticleVariation(f32 variation);

} // namespace scene
} // namespace vuz
