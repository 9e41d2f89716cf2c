/*
 * Turns vertex data into one pointer, stride and scalar type per attribute and hands out typed
 * readers over them. The assignments fill this description from one of three fixed layouts that
 * share their leading offsets, and assign picks among them by a run-time type. The accessor
 * getters copy an attribute out only if it is present with the requested scalar type. For
 * interleaved process buffers, getStrides has to run before assignPointers: the first leaves byte
 * offsets in the pointer fields, the second turns them into addresses inside the block.
 */
#include "video/S3DVertexComponentArrays.h"

#include <cstddef>
#include <cstdint>

namespace vuz {
namespace video {

namespace {

// Byte offsets of the fixed vertex layouts.
const u32 OFFSET_NORMAL = 12;
const u32 OFFSET_COLOR = 24;
const u32 OFFSET_TCOORDS = 28;
// The second set follows the first, whose two floats take 8 bytes: 28 + 8 = 36.
const u32 OFFSET_TCOORDS2 = 36;

// describeStandard applies these offsets to all three layouts, so S3DVertex2TCoords and
// S3DVertexTangents have to begin with the same members as S3DVertex.
static_assert(offsetof(S3DVertex, Normal) == OFFSET_NORMAL, "normal follows the position");
static_assert(offsetof(S3DVertex, Color) == OFFSET_COLOR, "colour follows the normal");
static_assert(offsetof(S3DVertex, TCoords) == OFFSET_TCOORDS, "texture coordinates follow the colour");

// Sizes of the interleaved process-buffer attributes.
const u32 SIZE_POSITION = 12;
const u32 SIZE_NORMAL = 12;
const u32 SIZE_COLOR = 4;
const u32 SIZE_TCOORDS = 8;

void setArray(S3DVertexComponentArrays::SArray& array, u32 type, u8* pointer, u32 stride)
{
    array.Type = type;
    array.Pointer = pointer;
    array.Stride = stride;
}

// A null vertex array describes nothing rather than fake small addresses.
u8* at(const void* vertices, u32 offset)
{
    return vertices ? static_cast<u8*>(const_cast<void*>(vertices)) + offset : nullptr;
}

// The part common to the three fixed layouts.
void describeStandard(S3DVertexComponentArrays& a, const void* v, u32 stride)
{
    setArray(a.Position, ECT_FLOAT, at(v, 0), stride);
    setArray(a.Normal, ECT_FLOAT, at(v, OFFSET_NORMAL), stride);
    setArray(a.TexCoord[0], ECT_FLOAT, at(v, OFFSET_TCOORDS), stride);
    setArray(a.Color0, ECT_UNSIGNED_BYTE, at(v, OFFSET_COLOR), stride);
    // The fixed layouts describe no second colour; storing null clears a pointer left by an
    // earlier description.
    setArray(a.Color1, ECT_UNSIGNED_BYTE, nullptr, stride);
}

// Shared by the getters for both accessor templates. The default scale of 1 and offset of 0 make a
// reader return the stored numbers unchanged.
template <class Accessor>
s32 fill(const S3DVertexComponentArrays::SArray& array, u32 type, Accessor& accessor,
         const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
         const core::vector3df& offset = core::vector3df(0.0f, 0.0f, 0.0f))
{
    // Both tests come before the first write, so a caller can try one scalar type after another on
    // the same accessor.
    if (!array.Pointer || array.Type != type)
        return -1;
    accessor.Type = array.Type;
    accessor.Stride = array.Stride;
    accessor.Pointer = array.Pointer;
    accessor.Scale = scale;
    accessor.Offset = offset;
    return 0;
}

// Until assignPointers rebases them, the pointer fields hold byte offsets.
u8* offsetAsPointer(u32 offset)
{
    return reinterpret_cast<u8*>(static_cast<std::uintptr_t>(offset));
}

// Adds the base to a stored byte offset. Doing it twice for one layout would add the base to a
// finished address.
u8* rebase(u8* base, const u8* offset)
{
    return base + reinterpret_cast<std::uintptr_t>(offset);
}

} // namespace

S3DVertexComponentArrays& S3DVertexComponentArrays::operator=(const S3DVertex* vertices)
{
    const u32 stride = VertexStrides[EVT_STANDARD];
    describeStandard(*this, vertices, stride);
    // The second set repeats the first, so two-texture renderers can draw
    // standard vertices.
    setArray(TexCoord[1], ECT_FLOAT, at(vertices, OFFSET_TCOORDS), stride);
    return *this;
}

S3DVertexComponentArrays& S3DVertexComponentArrays::operator=(const S3DVertex2TCoords* vertices)
{
    const u32 stride = VertexStrides[EVT_2TCOORDS];
    describeStandard(*this, vertices, stride);
    setArray(TexCoord[1], ECT_FLOAT, at(vertices, OFFSET_TCOORDS2), stride);
    return *this;
}

S3DVertexComponentArrays& S3DVertexComponentArrays::operator=(const S3DVertexTangents* vertices)
{
    const u32 stride = VertexStrides[EVT_TANGENTS];
    describeStandard(*this, vertices, stride);
    // Null marks the second set as absent, and replaces whatever an object being reused still
    // pointed at.
    setArray(TexCoord[1], ECT_FLOAT, nullptr, stride);
    return *this;
}

// The casts select the assignment overload. A null pointer with a fixed type still sets types and
// strides but leaves the attributes absent.
void S3DVertexComponentArrays::assign(const void* vertices, E_VERTEX_TYPE type)
{
    switch (type) {
    case EVT_STANDARD:
        *this = static_cast<const S3DVertex*>(vertices);
        break;
    case EVT_2TCOORDS:
        *this = static_cast<const S3DVertex2TCoords*>(vertices);
        break;
    case EVT_TANGENTS:
        *this = static_cast<const S3DVertexTangents*>(vertices);
        break;
    case EVT_COMPONENT_ARRAYS:
        // Null keeps the current description here, unlike the fixed types. The copy takes the
        // pointers, not the vertices, so both descriptions refer to the same memory.
        if (vertices)
            *this = *static_cast<const S3DVertexComponentArrays*>(vertices);
        break;
    default:
        break;
    }
}

s32 S3DVertexComponentArrays::getPositionAccessor(SAccessorEx<core::vector3d, f32>& accessor) const
{
    return fill(Position, ECT_FLOAT, accessor);
}

s32 S3DVertexComponentArrays::getPositionAccessor(SAccessorEx<core::vector3d, s16>& accessor) const
{
    // Shorts are mapped back to positions: a stored 4 with scale 0.5 and offset 10 reads as 12.
    // The fixed-layout assignments leave both vectors alone, so they must be set to match the
    // data.
    return fill(Position, ECT_SHORT, accessor, PositionScale, PositionOffset);
}

s32 S3DVertexComponentArrays::getNormalAccessor(SAccessorEx<core::vector3d, f32>& accessor) const
{
    return fill(Normal, ECT_FLOAT, accessor);
}

s32 S3DVertexComponentArrays::getNormalAccessor(SAccessorEx<core::vector3d, s16>& accessor) const
{
    // No scale is applied, so a stored 32767 reads as 32767.0 and not as 1.0.
    return fill(Normal, ECT_SHORT, accessor);
}

s32 S3DVertexComponentArrays::getNormalAccessor(SAccessorEx<core::vector3d, s8>& accessor) const
{
    return fill(Normal, ECT_BYTE, accessor);
}

s32 S3DVertexComponentArrays::getTexCoordAccessor(u32 set, SAccessorEx<core::vector2d, f32>& accessor) const
{
    if (set >= VERTEX_TEXCOORD_SETS)
        return -1;
    return fill(TexCoord[set], ECT_FLOAT, accessor);
}

s32 S3DVertexComponentArrays::getTexCoordAccessor(u32 set, SAccessorEx<core::vector2d, s16>& accessor) const
{
    if (set >= VERTEX_TEXCOORD_SETS)
        return -1;
    return fill(TexCoord[set], ECT_SHORT, accessor);
}

s32 S3DVertexComponentArrays::getColor0Accessor(SAccessor<SColor>& accessor) const
{
    // Either byte type is accepted, because the colour reader takes the four bytes as unsigned
    // whatever Type says.
    if (Color0.Type == ECT_BYTE)
        return fill(Color0, ECT_BYTE, accessor);
    return fill(Color0, ECT_UNSIGNED_BYTE, accessor);
}

s32 S3DVertexComponentArrays::getColor1Accessor(SAccessor<SColor>& accessor) const
{
    // Kept: only signed bytes, unlike colour 0; nothing reads colour 1.
    return fill(Color1, ECT_BYTE, accessor);
}

namespace detail {

u32 getStrides(u32 mask, S3DVertexComponentArrays& arrays)
{
    // The two short masks fill strides and leave the pointers alone; assignPointers has matching
    // branches that fill only the pointers.
    if (mask == EVA_POSITION) {
        arrays.Position.Stride = SIZE_POSITION;
        return SIZE_POSITION;
    }
    if (mask == (EVA_POSITION | EVA_NORMAL)) {
        const u32 stride = SIZE_POSITION + SIZE_NORMAL;
        arrays.Position.Stride = stride;
        arrays.Normal.Stride = stride;
        return stride;
    }

    u32 size = 0;
    // The running size is the offset of the next attribute. For position, colour 0 and texture set
    // 0 (mask 0x15) the offsets are 0, 12 and 16, and the returned size is 24. Strides stay unset
    // until assignPointers receives that size.
    auto place = [&](u32 bit, S3DVertexComponentArrays::SArray& array, u32 bytes) {
        if (!(mask & bit))
            return;
        array.Pointer = offsetAsPointer(size);
        size += bytes;
    };
    place(EVA_POSITION, arrays.Position, SIZE_POSITION);
    place(EVA_NORMAL, arrays.Normal, SIZE_NORMAL);
    place(EVA_COLOR0, arrays.Color0, SIZE_COLOR);
    place(EVA_TEXCOORD0, arrays.TexCoord[0], SIZE_TCOORDS);
    place(EVA_TEXCOORD1, arrays.TexCoord[1], SIZE_TCOORDS);
    return size;
}

void assignPointers(u8* base, u32 stride, u32 mask, S3DVertexComponentArrays& arrays)
{
    // The stride argument goes unused for these two masks, since getStrides has already stored it.
    if (mask == EVA_POSITION) {
        arrays.Position.Pointer = base;
        return;
    }
    if (mask == (EVA_POSITION | EVA_NORMAL)) {
        arrays.Position.Pointer = base;
        arrays.Normal.Pointer = base + SIZE_POSITION;
        return;
    }

    // Position always sits at offset 0 of the laid-out vertex.
    if (mask & EVA_POSITION) {
        arrays.Position.Pointer = base;
        arrays.Position.Stride = stride;
    }
    // Needs the offset that getStrides left for the same mask; attributes outside the mask keep
    // their old pointer and stride.
    auto rebaseArray = [&](u32 bit, S3DVertexComponentArrays::SArray& array) {
        if (!(mask & bit))
            return;
        array.Pointer = rebase(base, array.Pointer);
        array.Stride = stride;
    };
    rebaseArray(EVA_NORMAL, arrays.Normal);
    rebaseArray(EVA_COLOR0, arrays.Color0);
    rebaseArray(EVA_TEXCOORD0, arrays.TexCoord[0]);
    rebaseArray(EVA_TEXCOORD1, arrays.TexCoord[1]);
}

} // namespace detail

} // namespace video
} // namespace vuz
