/*
 * Gathers geometry from separate meshes into one interleaved vertex array and one 16-bit triangle
 * list, so that it can be drawn as a single mesh buffer. A component mask fixes the vertex layout,
 * and Vertices describes where each attribute lies in the storage tracked by Buffers. Appending
 * converts the source to that layout while applying the driver's world and texture transforms.
 * Indices must be appended before their vertices, because they are rebased on the current vertex
 * count. Once filled, the storage can be replaced by a smaller quantised copy, which changes the
 * attribute types, offsets and stride together.
 */
#include "video/CBatchBuffer.h"

#include "video/IVideoDriver.h"

#include <algorithm>
#include <cstring>

namespace vuz {
namespace scene {

using video::S3DVertexComponentArrays;

namespace {

// Stride is in bytes. The index is widened before multiplying, so that a large array does not wrap
// at 32 bits.
u8* elementAt(const S3DVertexComponentArrays::SArray& array, u32 i)
{
    return array.Pointer + static_cast<std::size_t>(i) * array.Stride;
}

// Copied through memcpy because p need not be aligned for floats: float positions followed by
// short normals give a stride of 18, which puts the second vertex at byte 18.
core::vector3df readVector3(const u8* p)
{
    core::vector3df v;
    std::memcpy(&v.X, p, 4);
    std::memcpy(&v.Y, p + 4, 4);
    std::memcpy(&v.Z, p + 8, 4);
    return v;
}

void writeVector3(u8* p, const core::vector3df& v)
{
    std::memcpy(p, &v.X, 4);
    std::memcpy(p + 4, &v.Y, 4);
    std::memcpy(p + 8, &v.Z, 4);
}

void writeVector2(u8* p, const core::vector2df& v)
{
    std::memcpy(p, &v.X, 4);
    std::memcpy(p + 4, &v.Y, 4);
}

// Returns the raw integers as floats; applying the scale and offset is left to the caller, which
// can then fold them into a matrix.
template <class T>
core::vector3df readIntVector3(const u8* p)
{
    T v[3];
    std::memcpy(v, p, sizeof(v));
    return core::vector3df(static_cast<f32>(v[0]), static_cast<f32>(v[1]), static_cast<f32>(v[2]));
}

// A texture coordinate as stored: floats, or shorts still to be scaled.
core::vector2df readStoredTexCoord(const S3DVertexComponentArrays::SScaledArray& array, u32 i)
{
    const u8* p = elementAt(array, i);
    core::vector2df uv;
    if (array.Type == video::ECT_SHORT) {
        s16 q[2];
        std::memcpy(q, p, 4);
        uv.X = q[0];
        uv.Y = q[1];
    } else {
        std::memcpy(&uv.X, p, 4);
        std::memcpy(&uv.Y, p + 4, 4);
    }
    return uv;
}

// With offset 0.5 and scale 0.25, a stored 2 becomes 1.0.
core::vector2df dequantise(const S3DVertexComponentArrays::SScaledArray& array, const core::vector2df& stored)
{
    return core::vector2df(array.Offset.X + array.Scale.X * stored.X, array.Offset.Y + array.Scale.Y * stored.Y);
}

// A texture coordinate as its value, whatever it is stored as.
core::vector2df readTexCoord(const S3DVertexComponentArrays::SScaledArray& array, u32 i)
{
    const core::vector2df stored = readStoredTexCoord(array, i);
    return array.Type == video::ECT_SHORT ? dequantise(array, stored) : stored;
}

// The part of a texture matrix that moves 2D coordinates.
struct TexCoordTransform
{
    // The translation is taken from elements 8 and 9, not 12 and 13: a coordinate is treated as
    // (u, v, 1), so the third column is what moves it.
    explicit TexCoordTransform(const core::matrix4& t) : M0(t[0]), M1(t[1]), M4(t[4]), M5(t[5]), M8(t[8]), M9(t[9]) {}

    // So that stored shorts go through the matrix without being scaled first.
    void foldDequantisation(const S3DVertexComponentArrays::SScaledArray& array)
    {
        // The translation has to be updated first, while M0 to M5 are still unscaled, since M0 *
        // (o + s * q) equals M0 * o + (M0 * s) * q. With M0 = 2, offset 0.5, scale 0.25 and the
        // rest 0, M8 becomes 1 and M0 0.5; a stored 2 then gives 2, the same as 2 * (0.5 + 0.25 *
        // 2).
        M8 += M0 * array.Offset.X + M4 * array.Offset.Y;
        M9 += M1 * array.Offset.X + M5 * array.Offset.Y;
        M0 *= array.Scale.X;
        M1 *= array.Scale.X;
        M4 *= array.Scale.Y;
        M5 *= array.Scale.Y;
    }

    core::vector2df apply(const core::vector2df& uv) const
    {
        return core::vector2df(M0 * uv.X + M4 * uv.Y + M8, M1 * uv.X + M5 * uv.Y + M9);
    }

    f32 M0, M1, M4, M5, M8, M9;
};

// Applies m's 3x3 part scaled per column by s, plus m's translation moved by
// m applied to the offset o: the matrix that maps quantised q to m(o + s q).
core::matrix4 foldScaleOffset(const core::matrix4& m, const core::vector3df& s, const core::vector3df& o,
                              bool translate)
{
    core::matrix4 out(m);
    // Positions need the translation, while directions such as normals must not be moved by it.
    if (translate) {
        core::vector3df moved;
        m.rotateVect(moved, o);
        out[12] = m[12] + moved.X;
        out[13] = m[13] + moved.Y;
        out[14] = m[14] + moved.Z;
    } else {
        out[12] = out[13] = out[14] = 0.0f;
    }
    // Elements 0 to 2 are the image of the x axis, 4 to 6 of y and 8 to 10 of z, so scaling them
    // equals scaling the input before the matrix. The translation, already in final units, is left
    // out of the loop.
    for (u32 row = 0; row < 3; ++row) {
        out[row] *= s.X;
        out[4 + row] *= s.Y;
        out[8 + row] *= s.Z;
    }
    return out;
}

} // namespace

// Starts with a layout of positions alone, 12 bytes per vertex, and takes no storage. Room has to
// be supplied through setVertexBuffer and setIndexBuffer before anything is appended.
CBatchBuffer::CBatchBuffer(video::IVideoDriver* driver) : Driver(driver)
{
    Vertices.Position.Type = video::ECT_FLOAT;
    Vertices.Normal.Type = video::ECT_FLOAT;
    Vertices.TexCoord[0].Type = video::ECT_FLOAT;
    Vertices.TexCoord[1].Type = video::ECT_FLOAT;
    Vertices.Color0.Type = video::ECT_UNSIGNED_BYTE;
    Vertices.Color1.Type = video::ECT_UNSIGNED_BYTE;
    commitMaterialChanges(video::EVA_POSITION);
}

// Makes a deep copy that owns its arrays. Their capacity is exactly what the other buffer uses, so
// appending to the copy needs larger storage first.
CBatchBuffer::CBatchBuffer(const CBatchBuffer* other) : CBatchBuffer(other->Driver)
{
    Material = other->Material;
    // The other's mask already follows this same material.
    commitMaterialChanges(other->Mask);
    BoundingBox = other->BoundingBox;
    const u32 vertexBytes = other->getUsedVertexBytes();
    // Null storage together with ownership asks for a new allocation. The call also lays the
    // attribute pointers out over it, using the mask committed above.
    setVertexBuffer(nullptr, vertexBytes, true, false);
    if (vertexBytes)
        std::memcpy(Buffers.VertexStart, other->Buffers.VertexStart, vertexBytes);
    // setVertexBuffer left the end at the start, so the copied bytes count as used only from here
    // on.
    Buffers.VertexEnd = Buffers.VertexStart + vertexBytes;
    const u32 indexCount = other->getIndexCount();
    setIndexBuffer(nullptr, indexCount * 2, true, false);
    if (indexCount)
        std::memcpy(Buffers.IndexStart, other->Buffers.IndexStart, indexCount * 2);
    Buffers.IndexEnd = Buffers.IndexStart + indexCount;
}

// Storage lent by a caller is left alone; just the arrays this buffer owns are released.
CBatchBuffer::~CBatchBuffer()
{
    if (Buffers.OwnsVertices)
        delete[] Buffers.VertexStart;
    if (Buffers.OwnsIndices)
        delete[] Buffers.IndexStart;
}

// The count is derived from the used bytes and the current stride, so it shifts if the layout
// changes over filled storage: 240 bytes are 20 vertices at stride 12 but 10 at stride 24.
u32 CBatchBuffer::getVertexCount() const
{
    const u32 stride = getStride();
    return stride ? getUsedVertexBytes() / stride : 0;
}

// Packs the attributes selected by mask in a fixed order: position, normal, colour, then the
// texture sets. With a normal, a colour and the first texture set, the offsets are 12, 24 and 28
// and the stride is 36. Vertices already stored are not rearranged; just their description
// changes, so the layout has to be settled before the storage is filled.
void CBatchBuffer::commitMaterialChanges(u32 mask)
{
    u32 offset = 12;
    u32 normalOffset = 0, colorOffset = 0, texOffset[video::VERTEX_TEXCOORD_SETS] = {0, 0};
    if (mask & video::EVA_NORMAL) {
        normalOffset = offset;
        offset += 12;
    }
    if (mask & video::EVA_COLOR0) {
        colorOffset = offset;
        offset += 4;
    }
    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set) {
        if (mask & (video::EVA_TEXCOORD0 << set)) {
            texOffset[set] = offset;
            offset += 8;
        }
    }
    // The batch layout is all floats, whatever a quantisation left.
    Vertices.Position.Type = video::ECT_FLOAT;
    Vertices.Normal.Type = video::ECT_FLOAT;
    Vertices.TexCoord[0].Type = video::ECT_FLOAT;
    Vertices.TexCoord[1].Type = video::ECT_FLOAT;
    Vertices.PositionScale = core::vector3df(1.0f, 1.0f, 1.0f);
    Vertices.PositionOffset = core::vector3df();
    u8* start = Buffers.VertexStart;
    Vertices.Position.Pointer = start;
    // Absent attributes get a null pointer, which readers test for. Without storage the pointer
    // must be null too, as an offset added to a null start would look like a valid address.
    Vertices.Normal.Pointer = (mask & video::EVA_NORMAL) && start ? start + normalOffset : nullptr;
    Vertices.Color0.Pointer = (mask & video::EVA_COLOR0) && start ? start + colorOffset : nullptr;
    Vertices.Color1.Pointer = nullptr;
    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set)
        Vertices.TexCoord[set].Pointer =
            (mask & (video::EVA_TEXCOORD0 << set)) && start ? start + texOffset[set] : nullptr;
    // Attributes are interleaved, so they share one stride, which is the size of the whole vertex.
    Vertices.Position.Stride = Vertices.Normal.Stride = Vertices.Color0.Stride = Vertices.Color1.Stride = offset;
    for (auto& texCoord : Vertices.TexCoord)
        texCoord.Stride = offset;
    // Keep the offsets for storage that arrives later.
    NormalOffset = normalOffset;
    ColorOffset = colorOffset;
    TexOffset[0] = texOffset[0];
    TexOffset[1] = texOffset[1];
    Mask = mask;
}

// Moves the attribute pointers to a new start and leaves types, scales and strides untouched.
// Unlike commitMaterialChanges it therefore keeps a quantised description intact, relying on the
// offsets that quantizeComponents stores as well.
void CBatchBuffer::relayout(u8* start)
{
    Vertices.Position.Pointer = start;
    Vertices.Normal.Pointer = (Mask & video::EVA_NORMAL) && start ? start + NormalOffset : nullptr;
    Vertices.Color0.Pointer = (Mask & video::EVA_COLOR0) && start ? start + ColorOffset : nullptr;
    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set)
        Vertices.TexCoord[set].Pointer =
            (Mask & (video::EVA_TEXCOORD0 << set)) && start ? start + TexOffset[set] : nullptr;
}

// Replaces the vertex storage, allocating it when storage is null, owns is set and bytes is not
// zero. With keepCount the number of used bytes is carried over, cut to the new capacity, but no
// vertex data is copied; without it the buffer becomes empty and returns to the float layout. The
// storage passed in must not be the array already owned, which is deleted here.
void CBatchBuffer::setVertexBuffer(void* storage, u32 bytes, bool owns, bool keepCount)
{
    u8* start = static_cast<u8*>(storage);
    if (!start && owns && bytes)
        start = new u8[bytes];
    // Has to be measured before the pointers below are replaced, as it depends on the old start
    // and end.
    const u32 used = getUsedVertexBytes();
    if (Buffers.OwnsVertices)
        delete[] Buffers.VertexStart;
    Buffers.VertexStart = start;
    Buffers.VertexLimit = start ? start + bytes : nullptr;
    // Ownership is dropped when there is no storage, so the flag implies a non-null array.
    Buffers.OwnsVertices = owns && start;
    if (keepCount) {
        Buffers.VertexEnd = start ? start + std::min(bytes, used) : nullptr;
        relayout(start);
    } else {
        Buffers.VertexEnd = start;
        commitMaterialChanges(Mask);
    }
}

void CBatchBuffer::setIndexBuffer(void* storage, u32 bytes, bool owns, bool keepCount)
{
    // Rounds an odd byte count up to whole 16-bit indices: 5 bytes become 6, which is room for 3
    // indices.
    const u32 capacity = (bytes + 1) & ~1u;
    u16* start = static_cast<u16*>(storage);
    if (!start && owns && capacity)
        start = new u16[capacity / 2];
    // Read before the old array goes, for the same reason as the used bytes in setVertexBuffer.
    const u32 usedCount = getIndexCount();
    if (Buffers.OwnsIndices)
        delete[] Buffers.IndexStart;
    Buffers.IndexStart = start;
    // Never past the new capacity, whatever was used before.
    Buffers.IndexEnd = start ? start + (keepCount ? std::min(usedCount, capacity / 2) : 0) : nullptr;
    Buffers.IndexLimit = start ? start + capacity / 2 : nullptr;
    Buffers.OwnsIndices = owns && start;
}

// Adds primitives as separate triangles and returns the position of the first new index. Call it
// before appending the vertices the indices refer to. The index storage must already have room for
// three indices per primitive, as the capacity is not checked here.
u32 CBatchBuffer::append(const u16* indices, u32 vertexStart, u32 primitiveCount,
                         video::E_PRIMITIVE_TYPE primitiveType)
{
    const u32 before = getIndexCount();
    // Shift from the source numbering to the batch's. With 100 vertices stored and vertexStart 20
    // it is 80, so index 20 becomes 100. A negative shift works through 16-bit wraparound: with 10
    // stored it is 65526, and 20 + 65526 wraps to 10.
    const u16 d = static_cast<u16>(getVertexCount() - vertexStart);
    u16* out = Buffers.IndexEnd;
    switch (primitiveType) {
    case video::EPT_TRIANGLES:
        // Indices that already have the right base can be copied in one block.
        if (d == 0) {
            std::memcpy(out, indices, primitiveCount * 3 * sizeof(u16));
            out += primitiveCount * 3;
        } else {
            for (u32 i = 0; i < primitiveCount * 3; ++i)
                *out++ = static_cast<u16>(indices[i] + d);
        }
        break;
    case video::EPT_TRIANGLE_STRIP:
        // A strip of n triangles reads n + 2 indices and writes 3 * n.
        for (u32 i = 0; i < primitiveCount; ++i) {
            *out++ = static_cast<u16>(indices[i] + d);
            *out++ = static_cast<u16>(indices[i + 1] + d);
            *out++ = static_cast<u16>(indices[i + 2] + d);
        }
        break;
    case video::EPT_TRIANGLE_FAN:
        // All triangles of a fan share the first index: 0 1 2 3 becomes 0 1 2 and 0 2 3.
        for (u32 i = 0; i < primitiveCount; ++i) {
            *out++ = static_cast<u16>(indices[0] + d);
            *out++ = static_cast<u16>(indices[i + 1] + d);
            *out++ = static_cast<u16>(indices[i + 2] + d);
        }
        break;
    // Other primitive types add nothing and leave the index end where it was.
    default:
        break;
    }
    Buffers.IndexEnd = out;
    return before;
}

// Returns the number of the first vertex added. The storage must already have room for the whole
// range, because the vertices are written beyond the current end before that end moves.
u32 CBatchBuffer::append(const S3DVertexComponentArrays& arrays, u32 vertexStart, u32 vertexEnd)
{
    const u32 first = getVertexCount();
    // All components are requested, and overwrite narrows them to those in the batch layout.
    // Passing the address of Material itself selects the driver's current texture matrices.
    overwrite(arrays, vertexStart, vertexEnd, first, ~0u, &Material);
    Buffers.VertexEnd += static_cast<std::size_t>(getStride()) * (vertexEnd - vertexStart);
    return first;
}

// Here vertices points to a component array description, not to raw vertex data. Indices beyond
// the last full triangle are dropped.
void CBatchBuffer::append(const void* const vertices, u32 numVertices, const u16* const indices, u32 numIndices)
{
    if (indices)
        append(indices, 0, numIndices / 3, video::EPT_TRIANGLES);
    append(*static_cast<const S3DVertexComponentArrays*>(vertices), 0, numVertices);
}

void CBatchBuffer::append(const IMeshBuffer* const other)
{
    S3DVertexComponentArrays arrays;
    // A buffer that already describes its components is used as it is; other vertex types are
    // first turned into such a description, so one append path serves both.
    if (other->getVertexType() == video::EVT_COMPONENT_ARRAYS)
        arrays = *static_cast<const S3DVertexComponentArrays*>(other->getVertices());
    else
        arrays.assign(other->getVertices(), other->getVertexType());
    // The indices go first: once the vertices are in, the vertex count would give the wrong shift.
    if (other->getIndices())
        append(other->getIndices(), 0, other->getIndexCount() / 3, video::EPT_TRIANGLES);
    append(arrays, 0, other->getVertexCount());
}

// Writes source vertices over existing slots starting at destination, without changing the vertex
// count. Components outside the batch layout are skipped, and those the source lacks keep their
// stored values, except for colours. vertexEnd is exclusive and must not be below vertexStart, as
// the difference is unsigned.
void CBatchBuffer::overwrite(const S3DVertexComponentArrays& arrays, u32 vertexStart, u32 vertexEnd,
                             u32 destination, u32 componentMask, video::SMaterial* material)
{
    const u32 mask = componentMask & Mask;
    const SVertexCopy copy{arrays, vertexStart, destination, vertexEnd - vertexStart};
    if ((mask & video::EVA_POSITION) && arrays.Position.Pointer)
        overwritePositions(copy);
    if ((mask & video::EVA_NORMAL) && arrays.Normal.Pointer)
        overwriteNormals(copy);
    // The source pointer is not tested here, because a missing colour is filled in from the
    // material's diffuse colour.
    if (mask & video::EVA_COLOR0)
        overwriteColors(copy, material ? material : &Material);
    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set) {
        if ((mask & (video::EVA_TEXCOORD0 << set)) && arrays.TexCoord[set].Pointer)
            overwriteTexCoords(copy, set, textureMatrixFor(set, material));
    }
}

// Applies the world matrix on the CPU, so that meshes placed by different matrices can share one
// batch. Results are written as floats, so the batch must be in its float layout. Source types
// other than float and short leave the destination unchanged.
void CBatchBuffer::overwritePositions(const SVertexCopy& copy)
{
    const core::matrix4& world = Driver->getTransform(video::ETS_WORLD);
    const bool identity = world.getDefinitelyIdentityMatrix();
    const auto& source = copy.Source.Position;
    if (source.Type == video::ECT_FLOAT) {
        for (u32 i = 0; i < copy.Count; ++i) {
            core::vector3df v = readVector3(elementAt(source, copy.From + i));
            if (!identity)
                world.transformVect(v);
            writeVector3(elementAt(Vertices.Position, copy.To + i), v);
        }
    } else if (source.Type == video::ECT_SHORT) {
        const core::vector3df& s = copy.Source.PositionScale;
        const core::vector3df& o = copy.Source.PositionOffset;
        // Folding scale and offset into the matrix leaves one transform per vertex instead of a
        // dequantisation followed by a transform.
        const core::matrix4 folded = identity ? world : foldScaleOffset(world, s, o, true);
        for (u32 i = 0; i < copy.Count; ++i) {
            core::vector3df q = readIntVector3<s16>(elementAt(source, copy.From + i));
            // With no world transform, scale and offset suffice: offset 10, scale 0.5 and a stored
            // 4 give 12.
            if (identity)
                q = o + s * q;
            else
                folded.transformVect(q);
            writeVector3(elementAt(Vertices.Position, copy.To + i), q);
        }
    }
}

void CBatchBuffer::overwriteNormals(const SVertexCopy& copy)
{
    const core::matrix4& world = Driver->getTransform(video::ETS_WORLD);
    const bool identity = world.getDefinitelyIdentityMatrix();
    const auto& source = copy.Source.Normal;
    const u32 type = source.Type;
    // Brings stored integers back to -1 ... 1: 32767 for shorts and 127 for signed bytes both
    // become 1. Float normals do not use it.
    const f32 unit = type == video::ECT_SHORT ? 1.0f / 32767.0f : 1.0f / 127.0f;
    const core::matrix4 scaled = foldScaleOffset(world, core::vector3df(unit, unit, unit), core::vector3df(), false);
    for (u32 i = 0; i < copy.Count; ++i) {
        const u8* in = elementAt(source, copy.From + i);
        core::vector3df n;
        if (type == video::ECT_FLOAT) {
            n = readVector3(in);
            if (!identity)
                world.rotateVect(n);
        } else if (type == video::ECT_SHORT || type == video::ECT_BYTE) {
            // The scaled matrix is needed even when the world matrix is the identity, since it
            // also carries the integer conversion.
            n = type == video::ECT_SHORT ? readIntVector3<s16>(in) : readIntVector3<s8>(in);
            scaled.rotateVect(n);
        } else {
            // An unknown type leaves the normal already in the destination.
            continue;
        }
        writeVector3(elementAt(Vertices.Normal, copy.To + i), n);
    }
}

// Copies the source colours or fills the range with the material's diffuse colour. In the second
// case it can also change the batch: if material is the batch's own Material, its colour material
// flag is switched on.
void CBatchBuffer::overwriteColors(const SVertexCopy& copy, video::SMaterial* material)
{
    // With lighting on and colour material off, vertex colours take no part in the lighting, so
    // the diffuse colour is stored even if the source has colours of its own.
    const bool lightingWithoutVertexColor =
        material->getFlag(video::EMF_LIGHTING) && !material->getFlag(video::EMF_COLOR_MATERIAL);
    if (copy.Source.Color0.Pointer && !lightingWithoutVertexColor) {
        for (u32 i = 0; i < copy.Count; ++i)
            std::memcpy(elementAt(Vertices.Color0, copy.To + i), elementAt(copy.Source.Color0, copy.From + i), 4);
        return;
    }
    const u32 diffuse = material->getDiffuseColor().color;
    for (u32 i = 0; i < copy.Count; ++i) {
        u8* out = elementAt(Vertices.Color0, copy.To + i);
        // Written low byte first whatever the byte order of the machine: 0xFF804020 is stored as
        // 20 40 80 FF.
        out[0] = static_cast<u8>(diffuse);
        out[1] = static_cast<u8>(diffuse >> 8);
        out[2] = static_cast<u8>(diffuse >> 16);
        out[3] = static_cast<u8>(diffuse >> 24);
    }
    // The diffuse colour now lives in the vertices.
    if (material == &Material && !material->getFlag(video::EMF_COLOR_MATERIAL))
        material->setFlag(video::EMF_COLOR_MATERIAL, true);
}

core::matrix4 CBatchBuffer::textureMatrixFor(u32 set, const video::SMaterial* material) const
{
    // Compares addresses, not contents: an equal copy of Material would take its matrices from
    // itself instead of from the driver.
    if (material == &Material)
        return Driver->getTransform(static_cast<video::E_TRANSFORMATION_STATE>(video::ETS_TEXTURE_0 + set));
    if (material && material->getTextureMatrixPointer(set))
        return *material->getTextureMatrixPointer(set);
    // Without a material or a matrix for this set, the default identity leaves the coordinates as
    // they are.
    return core::matrix4();
}

void CBatchBuffer::overwriteTexCoords(const SVertexCopy& copy, u32 set, const core::matrix4& matrix)
{
    const auto& source = copy.Source.TexCoord[set];
    if (source.Type != video::ECT_FLOAT && source.Type != video::ECT_SHORT)
        return;
    const bool identity = matrix.getDefinitelyIdentityMatrix();
    const bool quantised = source.Type == video::ECT_SHORT;
    TexCoordTransform transform(matrix);
    // Stored shorts then go through the matrix directly. An identity matrix skips this, because
    // the loop below applies scale and offset on its own in that case.
    if (quantised && !identity)
        transform.foldDequantisation(source);
    for (u32 i = 0; i < copy.Count; ++i) {
        core::vector2df uv = readStoredTexCoord(source, copy.From + i);
        if (quantised && identity)
            uv = dequantise(source, uv);
        if (!identity)
            uv = transform.apply(uv);
        writeVector2(elementAt(Vertices.TexCoord[set], copy.To + i), uv);
    }
}

// Covers the vertices from start up to but not including end. Without storage the box is left
// untouched, while an empty range sets it to zero. The range is not checked against the vertex
// count.
void CBatchBuffer::getBoundingBox(u32 start, u32 end, core::aabbox3df& box) const
{
    if (!Buffers.VertexStart)
        return;
    if (start >= end) {
        box = core::aabbox3df(0, 0, 0, 0, 0, 0);
        return;
    }
    const bool quantised = Vertices.Position.Type == video::ECT_SHORT;
    auto position = [&](u32 i) {
        const u8* p = elementAt(Vertices.Position, i);
        return quantised ? readIntVector3<s16>(p) : readVector3(p);
    };
    // Starting from the first vertex keeps the origin out of the box unless a vertex lies there.
    box.reset(position(start));
    for (u32 i = start + 1; i < end; ++i)
        box.addInternalPoint(position(i));
    // The extremes are found on the stored integers and converted once at the end. This keeps
    // minimum and maximum in order because the steps from quantizeRange are not negative: centre
    // 10 and step 0.5 turn -4 ... 6 into 8 ... 13.
    if (quantised) {
        box.MinEdge = Vertices.PositionOffset + Vertices.PositionScale * box.MinEdge;
        box.MaxEdge = Vertices.PositionOffset + Vertices.PositionScale * box.MaxEdge;
    }
}

namespace {

// Where each attribute sits in a quantised vertex, and which ones it keeps.
struct QuantizedLayout
{
    bool PositionsToShort;
    bool NormalsToShort;
    bool HasNormal;
    bool HasColor;
    bool HasTex[video::VERTEX_TEXCOORD_SETS];
    // Offsets are filled in even for attributes that are absent, so the matching Has flag must be
    // checked before one is used.
    u32 NormalOffset;
    u32 ColorOffset;
    u32 TexOffset[video::VERTEX_TEXCOORD_SETS];
    u32 Stride;
};

// Centre and step per axis of the positions and of each texture set.
struct QuantizedRanges
{
    core::vector3df PositionCentre;
    // Stays at 1 when positions remain floats, because they are not measured then.
    core::vector3df PositionScale{1.0f, 1.0f, 1.0f};
    f32 TexCentre[video::VERTEX_TEXCOORD_SETS][2] = {};
    f32 TexScale[video::VERTEX_TEXCOORD_SETS][2] = {};
};

// Centre and scale that map [min, max] onto the signed 16-bit range.
void quantizeRange(f32 minValue, f32 maxValue, f32& centre, f32& scale)
{
    centre = (minValue + maxValue) * 0.5f;
    // The factor is about 1 / 65535, so both ends lie 32767.5 steps from the centre. For 0 ... 10
    // the centre is 5 and the step about 0.0001526; the value 10 gives 32767.5, which quantize
    // cuts to 32767.
    scale = (maxValue - minValue) * 0.000015259022f;
}

s16 quantize(f32 value, f32 centre, f32 scale)
{
    // A zero scale means that all values on this axis are equal. Storing 0 avoids the division and
    // still reads back as the centre, which is that value. Otherwise value must lie in the
    // measured range, or the result would not fit 16 bits.
    return scale != 0.0f ? static_cast<s16>((value - centre) / scale) : static_cast<s16>(0);
}

// Packs the attributes in the same order as commitMaterialChanges but with smaller types. With
// short positions, byte normals, a colour and both texture sets, the offsets are 6, 10, 14 and 18
// and the stride is 22. An attribute needs both its mask bit and a source pointer to be kept.
QuantizedLayout quantizedLayout(const S3DVertexComponentArrays& vertices, u32 mask, bool normalsToShort,
                                bool positionsToShort)
{
    QuantizedLayout layout;
    layout.PositionsToShort = positionsToShort;
    layout.NormalsToShort = normalsToShort;
    layout.HasNormal = (mask & video::EVA_NORMAL) && vertices.Normal.Pointer;
    layout.HasColor = (mask & video::EVA_COLOR0) && vertices.Color0.Pointer;
    u32 offset = positionsToShort ? 6 : 12;
    layout.NormalOffset = offset;
    // Byte normals use three bytes plus one of padding.
    if (layout.HasNormal)
        offset += normalsToShort ? 6 : 4;
    layout.ColorOffset = offset;
    if (layout.HasColor)
        offset += 4;
    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set) {
        layout.HasTex[set] = (mask & (video::EVA_TEXCOORD0 << set)) && vertices.TexCoord[set].Pointer;
        layout.TexOffset[set] = offset;
        if (layout.HasTex[set])
            offset += 4;
    }
    layout.Stride = offset;
    return layout;
}

// A position as its value, whatever it is stored as now.
core::vector3df readPosition(const S3DVertexComponentArrays& vertices, u32 i)
{
    const u8* p = elementAt(vertices.Position, i);
    // Lets a buffer that is already quantised be measured and quantised again.
    if (vertices.Position.Type == video::ECT_SHORT)
        return vertices.PositionOffset + vertices.PositionScale * readIntVector3<s16>(p);
    return readVector3(p);
}

// Finds the centre and step of each axis separately, so a flat mesh keeps full precision on the
// other two. With no vertices, centre and step come out as 0.
void measurePositions(const S3DVertexComponentArrays& vertices, u32 count, QuantizedRanges& ranges)
{
    core::vector3df minP, maxP;
    for (u32 i = 0; i < count; ++i) {
        const core::vector3df v = readPosition(vertices, i);
        // The first vertex seeds both extremes; starting from zero would widen the range to
        // include the origin.
        if (i == 0) {
            minP = maxP = v;
            continue;
        }
        minP.X = std::min(minP.X, v.X);
        minP.Y = std::min(minP.Y, v.Y);
        minP.Z = std::min(minP.Z, v.Z);
        maxP.X = std::max(maxP.X, v.X);
        maxP.Y = std::max(maxP.Y, v.Y);
        maxP.Z = std::max(maxP.Z, v.Z);
    }
    quantizeRange(minP.X, maxP.X, ranges.PositionCentre.X, ranges.PositionScale.X);
    quantizeRange(minP.Y, maxP.Y, ranges.PositionCentre.Y, ranges.PositionScale.Y);
    quantizeRange(minP.Z, maxP.Z, ranges.PositionCentre.Z, ranges.PositionScale.Z);
}

// Works on decoded values, so float and short sources are measured alike. The first coordinate
// seeds the extremes, as in measurePositions.
void measureTexCoords(const S3DVertexComponentArrays::SScaledArray& array, u32 count, f32 centre[2], f32 scale[2])
{
    f32 minU = 0, maxU = 0, minV = 0, maxV = 0;
    for (u32 i = 0; i < count; ++i) {
        const core::vector2df uv = readTexCoord(array, i);
        minU = i ? std::min(minU, uv.X) : uv.X;
        maxU = i ? std::max(maxU, uv.X) : uv.X;
        minV = i ? std::min(minV, uv.Y) : uv.Y;
        maxV = i ? std::max(maxV, uv.Y) : uv.Y;
    }
    quantizeRange(minU, maxU, centre[0], scale[0]);
    quantizeRange(minV, maxV, centre[1], scale[1]);
}

void writeQuantizedNormal(const S3DVertexComponentArrays::SArray& array, u32 i, bool toShort, u8* out)
{
    const u8* in = elementAt(array, i);
    core::vector3df normal;
    if (array.Type == video::ECT_SHORT)
        normal = readIntVector3<s16>(in) * (1.0f / 32767.0f);
    else if (array.Type == video::ECT_BYTE)
        normal = readIntVector3<s8>(in) * (1.0f / 127.0f);
    else
        normal = readVector3(in);
    if (toShort) {
        const s16 q[3] = {static_cast<s16>(normal.X * 32767.0f), static_cast<s16>(normal.Y * 32767.0f),
                          static_cast<s16>(normal.Z * 32767.0f)};
        std::memcpy(out, q, 6);
    } else {
        const s8 q[4] = {static_cast<s8>(normal.X * 127.0f), static_cast<s8>(normal.Y * 127.0f),
                         static_cast<s8>(normal.Z * 127.0f), 0};
        std::memcpy(out, q, 4);
    }
}

// Reads through the old description and writes in the new layout, so out must not overlap the
// source vertices. The ranges must have been measured over these same vertices, or values could
// fall outside 16 bits.
void writeQuantizedVertex(const S3DVertexComponentArrays& vertices, u32 i, const QuantizedLayout& layout,
                          const QuantizedRanges& ranges, u8* out)
{
    const core::vector3df p = readPosition(vertices, i);
    if (layout.PositionsToShort) {
        const core::vector3df& c = ranges.PositionCentre;
        const core::vector3df& s = ranges.PositionScale;
        const s16 q[3] = {quantize(p.X, c.X, s.X), quantize(p.Y, c.Y, s.Y), quantize(p.Z, c.Z, s.Z)};
        std::memcpy(out, q, 6);
    } else {
        writeVector3(out, p);
    }
    if (layout.HasNormal)
        writeQuantizedNormal(vertices.Normal, i, layout.NormalsToShort, out + layout.NormalOffset);
    if (layout.HasColor)
        std::memcpy(out + layout.ColorOffset, elementAt(vertices.Color0, i), 4);
    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set) {
        if (!layout.HasTex[set])
            continue;
        const core::vector2df uv = readTexCoord(vertices.TexCoord[set], i);
        const s16 q[2] = {quantize(uv.X, ranges.TexCentre[set][0], ranges.TexScale[set][0]),
                          quantize(uv.Y, ranges.TexCentre[set][1], ranges.TexScale[set][1])};
        std::memcpy(out + layout.TexOffset[set], q, 4);
    }
}

// The description of quantised vertices laid out in storage.
S3DVertexComponentArrays quantizedArrays(const QuantizedLayout& layout, const QuantizedRanges& ranges, u8* storage)
{
    const u32 stride = layout.Stride;
    S3DVertexComponentArrays arrays;
    arrays.Position = {layout.PositionsToShort ? u32(video::ECT_SHORT) : u32(video::ECT_FLOAT), storage, stride};
    arrays.PositionScale = ranges.PositionScale;
    // Float positions are stored as their values, so their offset must be zero, matching the scale
    // of 1.
    arrays.PositionOffset = layout.PositionsToShort ? ranges.PositionCentre : core::vector3df();
    arrays.Normal = {layout.NormalsToShort ? u32(video::ECT_SHORT) : u32(video::ECT_BYTE),
                     layout.HasNormal && storage ? storage + layout.NormalOffset : nullptr, stride};
    arrays.Color0 = {video::ECT_UNSIGNED_BYTE, layout.HasColor && storage ? storage + layout.ColorOffset : nullptr,
                     stride};
    arrays.Color1 = {video::ECT_UNSIGNED_BYTE, nullptr, stride};
    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set) {
        auto& tex = arrays.TexCoord[set];
        tex.Type = video::ECT_SHORT;
        // Tests the flag as well as storage, because the offset of an absent set is that of
        // whatever follows it.
        tex.Pointer = layout.HasTex[set] && storage ? storage + layout.TexOffset[set] : nullptr;
        tex.Stride = stride;
        // Just X and Y take part in texture coordinates; Z gets the neutral values 1 and 0.
        tex.Scale = core::vector3df(ranges.TexScale[set][0], ranges.TexScale[set][1], 1.0f);
        tex.Offset = core::vector3df(ranges.TexCentre[set][0], ranges.TexCentre[set][1], 0.0f);
    }
    return arrays;
}

} // namespace

// Rebuilds the vertices in a smaller layout and returns their number. Texture coordinates become
// shorts in every case, while the flags choose the form of normals and positions. The work goes in
// three steps: choose the layout, measure the ranges, then encode each vertex into fresh storage.
u32 CBatchBuffer::quantizeComponents(bool normalsToShort, bool positionsToShort)
{
    const u32 n = getVertexCount();
    const QuantizedLayout layout = quantizedLayout(Vertices, Mask, normalsToShort, positionsToShort);
    QuantizedRanges ranges;
    if (positionsToShort)
        measurePositions(Vertices, n, ranges);
    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set) {
        if (layout.HasTex[set])
            measureTexCoords(Vertices.TexCoord[set], n, ranges.TexCentre[set], ranges.TexScale[set]);
    }

    const std::size_t bytes = static_cast<std::size_t>(layout.Stride) * n;
    // An empty buffer gets no storage, and the pointers derived from it below become null.
    u8* storage = n ? new u8[bytes] : nullptr;
    for (u32 i = 0; i < n; ++i)
        writeQuantizedVertex(Vertices, i, layout, ranges, storage + static_cast<std::size_t>(i) * layout.Stride);

    // The description may change only after the loop above, which still reads the old vertices
    // through it.
    Vertices = quantizedArrays(layout, ranges, storage);
    // Kept in step with the new layout so that relayout places the pointers correctly if the
    // storage moves later.
    NormalOffset = layout.NormalOffset;
    ColorOffset = layout.ColorOffset;
    TexOffset[0] = layout.TexOffset[0];
    TexOffset[1] = layout.TexOffset[1];
    // The old array was the source of the encoding, so it is released last.
    if (Buffers.OwnsVertices)
        delete[] Buffers.VertexStart;
    Buffers.VertexStart = storage;
    Buffers.VertexEnd = storage ? storage + bytes : nullptr;
    // The new array has no spare room, so appending again requires new storage.
    Buffers.VertexLimit = Buffers.VertexEnd;
    Buffers.OwnsVertices = storage != nullptr;
    return n;
}

// Records the mapping hint and, unless it is EHM_NEVER, draws the buffer once with its own
// material. The hint is stored first, so that it is already in place when the driver receives the
// buffer.
void CBatchBuffer::transferToHardwareBuffer(E_HARDWARE_MAPPING mapping)
{
    MappingHint = mapping;
    if (mapping == EHM_NEVER)
        return;
    // With batching on the draw would only land in the batch again.
    const bool batching = Driver->getOption(video::OPTION_BATCH_2D);
    if (batching)
        Driver->setOption(video::OPTION_BATCH_2D, false);
    Driver->setMaterial(Material);
    Driver->drawMeshBuffer(this);
    // Restored only if it was on before, so the caller's setting survives the call.
    if (batching)
        Driver->setOption(video::OPTION_BATCH_2D, true);
}

// Gives a pointer straight into the vertex storage, or null when positions are quantised or there
// is no storage. The index is not checked, and the pointer becomes invalid once the storage is
// replaced.
const core::vector3df* CBatchBuffer::getPosition(u32 i) const
{
    return Vertices.Position.Type == video::ECT_FLOAT && Vertices.Position.Pointer
               ? reinterpret_cast<const core::vector3df*>(elementAt(Vertices.Position, i))
               : nullptr;
}

core::vector3df* CBatchBuffer::getPosition(u32 i)
{
    // Reuses the const overload; casting const away is valid because this object is not const
    // here.
    return const_cast<core::vector3df*>(static_cast<const CBatchBuffer*>(this)->getPosition(i));
}

// Null also when the layout has no normals; after quantizeComponents it is null in any case, as
// normals are then shorts or bytes.
const core::vector3df* CBatchBuffer::getNormal(u32 i) const
{
    return Vertices.Normal.Type == video::ECT_FLOAT && Vertices.Normal.Pointer
               ? reinterpret_cast<const core::vector3df*>(elementAt(Vertices.Normal, i))
               : nullptr;
}

core::vector3df* CBatchBuffer::getNormal(u32 i)
{
    return const_cast<core::vector3df*>(static_cast<const CBatchBuffer*>(this)->getNormal(i));
}

// An unknown set gives null instead of reading past the array. Quantised coordinates do so too,
// since shorts cannot be viewed as a float vector.
const core::vector2df* CBatchBuffer::getTCoords(u32 i, u32 set) const
{
    if (set >= video::VERTEX_TEXCOORD_SETS || Vertices.TexCoord[set].Type != video::ECT_FLOAT ||
        !Vertices.TexCoord[set].Pointer)
        return nullptr;
    return reinterpret_cast<const core::vector2df*>(elementAt(Vertices.TexCoord[set], i));
}

core::vector2df* CBatchBuffer::getTCoords(u32 i, u32 set)
{
    return const_cast<core::vector2df*>(static_cast<const CBatchBuffer*>(this)->getTCoords(i, set));
}

// One hint serves the whole buffer and it follows the vertices, so a request for the indices alone
// is ignored.
void CBatchBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint, E_BUFFER_TYPE buffer)
{
    if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
        MappingHint = newMappingHint;
}

// Counts vertex changes, so that a holder of an earlier ChangedID can tell that the data differs.
// Marking the indices alone leaves the number as it is.
void CBatchBuffer::setDirty(E_BUFFER_TYPE buffer)
{
    if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
        ++ChangedID;
}

} // namespace scene
} // namespace vuz
