#pragma once

#include "core/vuzString.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace io {

// Text and number conversions shared by the attribute kinds.

// strtol with base 10 as a 32-bit long reads it: white space skipped, a sign,
// digits up to the first other character; text beyond the range clamps to
// the 32-bit limits. Null and digit-less text give 0.
s32 readDecimalInt(const c8* text);

// Truncation toward zero that stays defined for every float: values beyond
// the s32 range saturate and NaN gives 0, as the target's float conversion does.
s32 truncateToS32(f32 value);

// Decimal text with a leading '-' for negative values.
core::stringc formatInt(s32 value);

// The C library's "%0.6f": six decimals, at least one digit before the point.
core::stringc formatFloat(f32 value);

} // namespace io
} // namespace vuz
