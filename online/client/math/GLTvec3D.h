#pragma once

// A 16.16 point or direction. An array of them is a GL ES vertex array of
// three GL_FIXED components with stride 0, so the layout is exactly x, y, z.

#include <cstdint>

struct GLTvec3D
{
    std::int32_t x;
    std::int32_t y;
    std::int32_t z;

    GLTvec3D() {}
    GLTvec3D(std::int32_t vx, std::int32_t vy, std::int32_t vz) : x(vx), y(vy), z(vz) {}

    GLTvec3D operator+(const GLTvec3D& other) const { return GLTvec3D(x + other.x, y + other.y, z + other.z); }
    GLTvec3D operator-(const GLTvec3D& other) const { return GLTvec3D(x - other.x, y - other.y, z - other.z); }

    std::int32_t Length2() const;
    std::int32_t Length() const;
    // Scales to unit length and returns the length it had; a vector of
    // length 0 or 1 is left as it is.
    std::int32_t Normalize();
};

static_assert(sizeof(GLTvec3D) == 12, "vertex arrays are tightly packed");
