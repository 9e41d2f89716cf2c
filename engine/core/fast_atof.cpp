#include "core/fast_atof.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace vuz {
namespace core {

const f32 fast_atof_table[16] = {
    0.f,
    0.1f,
    0.01f,
    0.001f,
    0.0001f,
    0.00001f,
    0.000001f,
    0.0000001f,
    0.00000001f,
    0.000000001f,
    0.0000000001f,
    0.00000000001f,
    0.000000000001f,
    0.0000000000001f,
    0.00000000000001f,
    0.000000000000001f,
};

namespace {

const u32 MAX_DECIMALS = 15;
const u64 MAX_ACCUMULATOR = ~u64(0);

bool isDigit(c8 c) { return c >= '0' && c <= '9'; }

// Saturates rather than wrapping: a number too long for the accumulator reads
// as the largest one it holds, never as whatever the wrap leaves behind.
const c8* readUnsigned(const c8* in, u64& value)
{
    value = 0;
    for (; isDigit(*in); ++in) {
        const u64 digit = static_cast<u64>(*in - '0');
        value = value > (MAX_ACCUMULATOR - digit) / 10 ? MAX_ACCUMULATOR : value * 10 + digit;
    }
    return in;
}

} // namespace

const c8* fast_atof_move(const c8* in, f32& out)
{
    out = 0.f;
    if (!in)
        return in;

    bool negative = false;
    if (*in == '-') {
        negative = true;
        ++in;
    }

    // A whole part too long for the accumulator (a saved float near its
    // limit has 39 digits) is read exactly; beyond the float range it reads
    // as the largest float, never as infinity.
    const c8* wholeStart = in;
    u64 whole;
    in = readUnsigned(in, whole);
    f32 value = static_cast<f32>(whole);
    if (whole == MAX_ACCUMULATOR) {
        const f64 exact = std::strtod(std::string(wholeStart, in).c_str(), nullptr);
        value = static_cast<f32>(std::min(exact, static_cast<f64>(std::numeric_limits<f32>::max())));
    }

    if (*in == '.') {
        ++in;
        // Fifteen decimals always fit the accumulator; digits past what the
        // table can scale are read but ignored.
        u64 decimals = 0;
        u32 count = 0;
        for (; isDigit(*in); ++in) {
            if (count < MAX_DECIMALS) {
                decimals = decimals * 10 + static_cast<u64>(*in - '0');
                ++count;
            }
        }
        value += static_cast<f32>(decimals) * fast_atof_table[count];

        if (*in == 'e') {
            ++in;
            bool negativeExponent = false;
            if (*in == '-') {
                negativeExponent = true;
                ++in;
            }
            u64 digits;
            in = readUnsigned(in, digits);
            f64 exponent = static_cast<f64>(digits);
            if (negativeExponent)
                exponent = -exponent;
            // Zero stays zero whatever the exponent (0 times infinity is not a
            // number); the product is formed in double so that a small mantissa
            // with a large exponent does not overflow on the way.
            if (value != 0.f)
                value = narrowToF32(static_cast<f64>(value) * std::pow(10.0, exponent));
        }
    }

    out = negative ? -value : value;
    return in;
}

} // namespace core
} // namespace vuz
