#pragma once

// Quaternions of the fixed-point toolkit: GLTquat in 16.16, GLTquat16 in
// Q15 (32768 = 1), and GLTvec4D, a quaternion slot with the same start.

#include <cstdint>

struct GLTmatrix;
struct GLTquat16;

struct GLTquat
{
    std::int32_t x;
    std::int32_t y;
    std::int32_t z;
    std::int32_t w;

    // Rotation of the unit quaternion as a packed 3 x 3 in words 0..8 of m,
    // words 9..11 zero, words 12..15 untouched.
    void Quat2Mat(GLTmatrix& m) const;
    std::int32_t Length() const;
    void Normalize();
    // Normalized linear interpolation from a (t = 0) to b (t = 65536), along
    // the shorter way.
    void SetInterpolFast(const GLTquat& a, const GLTquat& b, std::int32_t t);
    void SetInterpolFast(const GLTquat16& a, const GLTquat16& b, std::int32_t t);
};

struct GLTquat16
{
    std::int16_t x;
    std::int16_t y;
    std::int16_t z;
    std::int16_t w;
};

struct GLTvec4D
{
    GLTquat q;
};
