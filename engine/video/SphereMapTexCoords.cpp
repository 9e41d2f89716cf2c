/*
 * Computes sphere-map texture coordinates on the CPU, one vertex at a time. The full version takes
 * position and normal into view space, reflects the eye vector there and projects the reflection
 * onto the map; the simple one halves the view-space normal's x and y. Both centre the result on
 * 0.5 through orient, then step their pointers, so start and end matter only through their
 * difference.
 */
#include "video/SphereMapTexCoords.h"

#include <cmath>
#include <type_traits>

namespace vuz {
namespace video {

namespace {

// Uses the 3x3 part alone, with v as a row vector: elements 0, 4 and 8 build X. The translation in
// 12 to 14 has to stay out for directions such as normals.
core::vector3df rotate(const core::matrix4& m, const core::vector3df& v)
{
    return core::vector3df(v.X * m[0] + v.Y * m[4] + v.Z * m[8], v.X * m[1] + v.Y * m[5] + v.Z * m[9],
                           v.X * m[2] + v.Y * m[6] + v.Z * m[10]);
}

core::vector3df transform(const core::matrix4& m, const core::vector3df& v)
{
    return rotate(m, v) + core::vector3df(m[12], m[13], m[14]);
}

// (0.5 + a, 0.5 + b) turned with the screen.
core::vector2df orient(f32 a, f32 b, E_ORTHO_ORIENTATION orientation)
{
    // With a = 0.25 and b = 0.1 the default gives (0.75, 0.6) and EOO_90 gives (0.6, 0.75).
    switch (orientation) {
    case EOO_MINUS_90:
        return core::vector2df(0.5f + b, 0.5f - a);
    case EOO_180:
        return core::vector2df(0.5f + a, 0.5f - b);
    case EOO_90:
        return core::vector2df(0.5f + b, 0.5f + a);
    default:
        return core::vector2df(0.5f + a, 0.5f + b);
    }
}

template <class T>
T* step(T* p, u32 stride)
{
    using Byte = typename std::conditional<std::is_const<T>::value, const u8, u8>::type;
    // The stride is in bytes, so the pointer moves as u8 and is cast back; plain pointer
    // arithmetic would scale it by the size of T.
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(p) + stride);
}

} // namespace

void computeSphereMapTexCoords(const core::matrix4& modelView, const core::matrix4* normalMatrix, u32 start, u32 end,
                               const core::vector3df* positions, u32 positionStride,
                               const core::vector3df* normals, u32 normalStride, core::vector2d<f32>* out,
                               u32 outStride, E_ORTHO_ORIENTATION orientation)
{
    for (u32 i = start; i < end; ++i) {
        core::vector3df e = transform(modelView, *positions);
        const f32 eLength = e.getLength();
        if (eLength != 0.0f)
            e /= eLength;

        core::vector3df n;
        if (normalMatrix) {
            n = rotate(*normalMatrix, *normals);
            const f32 nLength = n.getLength();
            if (nLength != 0.0f)
                n /= nLength;
        } else {
            n = rotate(modelView, *normals);
        }

        // For e = (0, 0, -1) and n = (0.7071, 0, 0.7071) the reflection is (1, 0, 0), the
        // denominator 1.414 and m 0.354, which gives (0.854, 0.5) before any turn.
        const core::vector3df r = e - n * (2.0f * e.dotProduct(n));
        const f32 denominator = std::sqrt(r.X * r.X + r.Y * r.Y + (r.Z + 1.0f) * (r.Z + 1.0f));
        // A reflection straight into the screen has no place on the map;
        // give it the centre rather than NaN coordinates.
        const f32 m = denominator != 0.0f ? 0.5f / denominator : 0.0f;
        *out = orient(m * r.X, m * r.Y, orientation);

        positions = step(positions, positionStride);
        normals = step(normals, normalStride);
        out = step(out, outStride);
    }
}

void computeSimpleSphereMapTexCoords(const core::matrix4& modelView, u32 start, u32 end,
                                     const core::vector3df* normals, u32 normalStride, core::vector2d<f32>* out,
                                     u32 outStride, bool normalize, E_ORTHO_ORIENTATION orientation)
{
    for (u32 i = start; i < end; ++i) {
        core::vector3df n = rotate(modelView, *normals);
        if (normalize) {
            const f32 length = n.getLength();
            if (length != 0.0f) {
                n.X /= length;
                n.Y /= length;
            }
        }
        *out = orient(0.5f * n.X, 0.5f * n.Y, orientation);

        normals = step(normals, normalStride);
        out = step(out, outStride);
    }
}

} // namespace video
} // namespace vuz
