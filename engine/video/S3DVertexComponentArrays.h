#pragma once

#include "core/SColor.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "core/vuzTypes.h"
#include "video/S3DVertex.h"

#include <cstring>

namespace vuz {
namespace video {

// Scalar type of one vertex component, as the GL driver maps it.
enum E_COMPONENT_TYPE : u32 {
    ECT_BYTE = 0,
    ECT_UNSIGNED_BYTE = 1,
    ECT_SHORT = 2,
    ECT_UNSIGNED_SHORT = 3,
    // 4 and 5 are described by no array; the GL map sends them as floats.
    ECT_RESERVED_4 = 4,
    ECT_RESERVED_5 = 5,
    ECT_FLOAT = 6,
};

// Bits of vertex attribute masks (renderers, batch buffer, process buffers).
enum E_VERTEX_ATTRIBUTE : u32 {
    EVA_POSITION = 0x1,
    EVA_NORMAL = 0x2,
    EVA_COLOR0 = 0x4,
    // Texture set i is EVA_TEXCOORD0 << i; only sets 0 and 1 exist.
    EVA_TEXCOORD0 = 0x10,
    EVA_TEXCOORD1 = 0x20,
};

const u32 VERTEX_TEXCOORD_SETS = 2;

// Where each vertex attribute lives: one pointer, stride and scalar type per
// attribute, so that one drawing path serves the fixed vertex layouts and
// free arrays alike. A null pointer means the attribute is absent.
struct S3DVertexComponentArrays
{
    struct SArray
    {
        u32 Type;
        u8* Pointer;
        u32 Stride;
    };

    // Stored value = (value - Offset) / Scale, per axis, for quantised data.
    struct SScaledArray : SArray
    {
        core::vector3df Scale;
        core::vector3df Offset;
    };

    // Reads element i at Pointer + i * Stride as a vector of T scalars and
    // turns it into floats with Scale and Offset. V is vector3d or vector2d.
    template <template <class> class V, class T>
    struct SAccessorEx
    {
        u32 Type;
        u32 Stride;
        const u8* Pointer;
        core::vector3df Scale;
        core::vector3df Offset;

        V<f32> operator[](u32 i) const { return get(i); }
        V<f32> get(u32 i) const;
    };

    template <class V>
    struct SAccessor;

    S3DVertexComponentArrays() : Position(), Normal(), TexCoord(), Color0(), Color1(), PositionScale(), PositionOffset() {}

    // Describe a fixed-layout vertex array. Scale and offset words are kept.
    S3DVertexComponentArrays& operator=(const S3DVertex* vertices);
    S3DVertexComponentArrays& operator=(const S3DVertex2TCoords* vertices);
    S3DVertexComponentArrays& operator=(const S3DVertexTangents* vertices);

    // Describes vertices of the given type; for EVT_COMPONENT_ARRAYS the
    // pointer is another description, copied whole. Unknown types change
    // nothing. The description never writes through the vertex pointer.
    void assign(const void* vertices, E_VERTEX_TYPE type);

    // Each returns 0 and fills the accessor, or -1 and leaves it untouched.
    s32 getPositionAccessor(SAccessorEx<core::vector3d, f32>& accessor) const;
    s32 getPositionAccessor(SAccessorEx<core::vector3d, s16>& accessor) const;
    s32 getNormalAccessor(SAccessorEx<core::vector3d, f32>& accessor) const;
    s32 getNormalAccessor(SAccessorEx<core::vector3d, s16>& accessor) const;
    s32 getNormalAccessor(SAccessorEx<core::vector3d, s8>& accessor) const;
    // set must be 0 or 1; other sets are refused.
    s32 getTexCoordAccessor(u32 set, SAccessorEx<core::vector2d, f32>& accessor) const;
    s32 getTexCoordAccessor(u32 set, SAccessorEx<core::vector2d, s16>& accessor) const;
    s32 getColor0Accessor(SAccessor<SColor>& accessor) const;
    s32 getColor1Accessor(SAccessor<SColor>& accessor) const;

    SArray Position;
    SArray Normal;
    SScaledArray TexCoord[VERTEX_TEXCOORD_SETS];
    SArray Color0;
    SArray Color1;
    // Quantised (short) positions: value = stored * scale + offset per axis.
    core::vector3df PositionScale;
    core::vector3df PositionOffset;
};

// Reads colours stored as four bytes, red first.
template <>
struct S3DVertexComponentArrays::SAccessor<SColor>
{
    u32 Type;
    u32 Stride;
    const u8* Pointer;
    core::vector3df Scale;
    core::vector3df Offset;

    SColor operator[](u32 i) const { return get(i); }
    SColor get(u32 i) const
    {
        const u8* p = Pointer + static_cast<std::size_t>(i) * Stride;
        return SColor(static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
                      (static_cast<u32>(p[3]) << 24));
    }
};

namespace detail {

template <class T>
inline f32 readComponent(const u8* p, u32 index)
{
    T value;
    std::memcpy(&value, p + index * sizeof(T), sizeof(T));
    return static_cast<f32>(value);
}

template <class T>
inline core::vector3df readVector(const u8* p, const core::vector3d<f32>*)
{
    return core::vector3df(readComponent<T>(p, 0), readComponent<T>(p, 1), readComponent<T>(p, 2));
}

template <class T>
inline core::vector2df readVector(const u8* p, const core::vector2d<f32>*)
{
    return core::vector2df(readComponent<T>(p, 0), readComponent<T>(p, 1));
}

inline core::vector3df scaleAndOffset(const core::vector3df& v, const core::vector3df& scale,
                                      const core::vector3df& offset)
{
    return core::vector3df(v.X * scale.X + offset.X, v.Y * scale.Y + offset.Y, v.Z * scale.Z + offset.Z);
}

inline core::vector2df scaleAndOffset(const core::vector2df& v, const core::vector3df& scale,
                                      const core::vector3df& offset)
{
    return core::vector2df(v.X * scale.X + offset.X, v.Y * scale.Y + offset.Y);
}

// Lays the masked attributes out interleaved (position 12, normal 12,
// colour 0 4, texture set 0 8, texture set 1 8 bytes, in that order) and
// returns the vertex size. Byte offsets go into the pointer fields, to be
// rebased by assignPointers; masks 1 and 3 write their strides instead.
u32 getStrides(u32 mask, S3DVertexComponentArrays& arrays);

// Points the masked attributes into a block laid out by getStrides. Types
// are left to the caller.
void assignPointers(u8* base, u32 stride, u32 mask, S3DVertexComponentArrays& arrays);

} // namespace detail

template <template <class> class V, class T>
inline V<f32> S3DVertexComponentArrays::SAccessorEx<V, T>::get(u32 i) const
{
    const u8* p = Pointer + static_cast<std::size_t>(i) * Stride;
    const V<f32> stored = detail::readVector<T>(p, static_cast<const V<f32>*>(nullptr));
    return detail::scaleAndOffset(stored, Scale, Offset);
}

} // namespace video
} // namespace vuz
