#pragma once

// A 16.16 4 x 4 matrix in OpenGL's column order: m[0..3] is the first
// column, the translation sits in m[12..14].

#include <cstdint>

struct GLTvec3D;
struct GLTvec4D;

struct GLTmatrix
{
    std::int32_t m[16];

    GLTmatrix() {}

    // this x other, each product 16.16, summed in 32 bits.
    GLTmatrix operator*(const GLTmatrix& other) const;
    // The upper three rows applied to (v, 1); no perspective division.
    void Mul(const GLTvec3D& v, GLTvec3D& out) const;

    void SetIdentity();
    void SetTranslate(std::int32_t x, std::int32_t y, std::int32_t z);
    // Rotations by a GLT angle (4096 per turn).
    void SetRotateX(std::int32_t angle);
    void SetRotateY(std::int32_t angle);
    void SetRotateZ(std::int32_t angle);
    void RotateX(std::int32_t angle);
    void RotateY(std::int32_t angle);
    void RotateZ(std::int32_t angle);
    // Rx(x) * Ry(y) * Rz(z), GLT angles.
    void SetRotate(std::int32_t x, std::int32_t y, std::int32_t z);
    // The rotation glRotate makes: 16.16 degrees about the axis (x, y, z).
    void SetRotate(std::int32_t degrees, std::int32_t x, std::int32_t y, std::int32_t z);
    // glFrustum's and glOrtho's matrices; an empty range gives a reciprocal of 0.
    void SetFrustrum(std::int32_t l, std::int32_t r, std::int32_t b, std::int32_t t, std::int32_t n, std::int32_t f);
    void SetOrtho(std::int32_t l, std::int32_t r, std::int32_t b, std::int32_t t, std::int32_t n, std::int32_t f);
    void SetFromQuaternionAndPosition(const GLTvec4D& q, const GLTvec3D& p);
};
