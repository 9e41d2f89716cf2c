#include "io/AttributeConversions.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vuz {
namespace io {

s32 readDecimalInt(const c8* text)
{
    if (!text)
        return 0;
    // long is 64 bits here; the values must clamp where a 32-bit long would.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > std::numeric_limits<s32>::max())
        return std::numeric_limits<s32>::max();
    if (value < std::numeric_limits<s32>::min())
        return std::numeric_limits<s32>::min();
    return static_cast<s32>(value);
}

s32 truncateToS32(f32 value)
{
    if (value != value)
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<s32>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<s32>::min();
    return static_cast<s32>(value);
}

core::stringc formatInt(s32 value)
{
    c8 text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
    return core::stringc(text);
}

core::stringc formatFloat(f32 value)
{
    // The largest float needs 39 digits before the point; infinities and NaN fewer.
    c8 text[64];
    std::snprintf(text, sizeof(text), "%0.6f", static_cast<f64>(value));
    return core::stringc(text);
}

} // namespace io
} // namespace vuz
