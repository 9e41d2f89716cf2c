#include "core/fast_atof.h"

#include <cmath>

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

bool isDigit(c8 c) { return c >= '0' && c <= '9'; }

// Wraps silently on overflow: the reader has no error path.
const c8* readUnsigned(const c8* in, u32& value)
{
    value = 0;
    while (isDigit(*in)) {
        value = value * 10 + static_cast<u32>(*in - '0');
        ++in;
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

    u32 whole;
    in = readUnsigned(in, whole);
    f32 value = static_cast<f32>(whole);

    if (*in == '.') {
        ++in;
        // Digits past what the table can scale are read but ignored.
        u32 decimals = 0;
        u32 count = 0;
        for (; isDigit(*in); ++in) {
            if (count < MAX_DECIMALS) {
                decimals = decimals * 10 + static_cast<u32>(*in - '0');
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
            u32 digits;
            in = readUnsigned(in, digits);
            f32 exponent = static_cast<f32>(digits);
            if (negativeExponent)
                exponent = -exponent;
            value *= static_cast<f32>(std::pow(10.0, static_cast<f64>(exponent)));
        }
    }

    out = negative ? -value : value;
    return in;
}

} // namespace core
} // namespace vuz
