#include "video/CBatchBuffer.h"

#include "video/IVideoDriver.h"

#include <algorithm>
#include <cstring>

namespace vuz {
namespace scene {

using video::S3DVertexComponentArrays;

namespace {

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

template <class T>
core::vector3df readIntVector3(const u8* p)
{
    T v[3];
    std::memcpy(v, p, sizeof(v));
    return core::vector3df(static_cast<f32>(v[0]), static_cast<f32>(v[1]), static_cast<f32>(v[2]));
}

// Applies m's 3x3 part scaled per column by s, plus m's translation moved by
// m applied to the offset o: the matrix that maps quantised q to m(o + s q).
core::matrix4 foldScaleOffset(const core::matrix4& m, const core::vector3df& s, const core::vector3df& o,
                              bool translate)
{
    core::matrix4 out(m);
    if (translate) {
        core::vector3df moved;
        m.rotateVect(moved, o);
        out[12] = m[12] + moved.X;
        out[13] = m[13] + moved.Y;
        out[14] = m[14] + moved.Z;
    } else {
        out[12] = out[13] = out[14] = 0.0f;
    }
    for (u32 row = 0; row < 3; ++row) {
        out[row] *= s.X;
        out[4 + row] *= s.Y;
        out[8 + row] *= s.Z;
    }
    return out;
}

} // namespace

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

CBatchBuffer::CBatchBuffer(const CBatchBuffer* other) : CBatchBuffer(other->Driver)
{
    Material = other->Material;
    // The other's mask already follows this same material.
    commitMaterialChanges(other->Mask);
    BoundingBox = other->BoundingBox;
    const u32 vertexBytes = other->getUsedVertexBytes();
    setVertexBuffer(nullptr, vertexBytes, true, false);
    if (vertexBytes)
        std::memcpy(Buffers.VertexStart, other->Buffers.VertexStart, vertexBytes);
    Buffers.VertexEnd = Buffers.VertexStart + vertexBytes;
    const u32 indexCount = other->getIndexCount();
    setIndexBuffer(nullptr, indexCount * 2, true, false);
    if (indexCount)
        std::memcpy(Buffers.IndexStart, other->Buffers.IndexStart, indexCount * 2);
    Buffers.IndexEnd = Buffers.IndexStart + indexCount;
}

CBatchBuffer::~CBatchBuffer()
{
    if (Buffers.OwnsVertices)
        delete[] Buffers.VertexStart;
    if (Buffers.OwnsIndices)
        delete[] Buffers.IndexStart;
}

u32 CBatchBuffer::getVertexCount() const
{
    const u32 stride = getStride();
    return stride ? getUsedVertexBytes() / stride : 0;
}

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
    Vertices.Normal.Pointer = (mask & video::EVA_NORMAL) && start ? start + normalOffset : nullptr;
    Vertices.Color0.Pointer = (mask & video::EVA_COLOR0) && start ? start + colorOffset : nullptr;
    Vertices.Color1.Pointer = nullptr;
    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set)
        Vertices.TexCoord[set].Pointer =
            (mask & (video::EVA_TEXCOORD0 << set)) && start ? start + texOffset[set] : nullptr;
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

void CBatchBuffer::relayout(u8* start)
{
    Vertices.Position.Pointer = start;
    Vertices.Normal.Pointer = (Mask & video::EVA_NORMAL) && start ? start + NormalOffset : nullptr;
    Vertices.Color0.Pointer = (Mask & video::EVA_COLOR0) && start ? start + ColorOffset : nullptr;
    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set)
        Vertices.TexCoord[set].Pointer =
            (Mask & (video::EVA_TEXCOORD0 << set)) && start ? start + TexOffset[set] : nullptr;
}

void CBatchBuffer::setVertexBuffer(void* storage, u32 bytes, bool owns, bool keepCount)
{
    u8* start = static_cast<u8*>(storage);
    if (!start && owns && bytes)
        start = new u8[bytes];
    const u32 used = getUsedVertexBytes();
    if (Buffers.OwnsVertices)
        delete[] Buffers.VertexStart;
    Buffers.VertexStart = start;
    Buffers.VertexLimit = start ? start + bytes : nullptr;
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
    const u32 capacity = (bytes + 1) & ~1u;
    u16* start = static_cast<u16*>(storage);
    if (!start && owns && capacity)
        start = new u16[capacity / 2];
    const u32 usedCount = getIndexCount();
    if (Buffers.OwnsIndices)
        delete[] Buffers.IndexStart;
    Buffers.IndexStart = start;
    // Never past the new capacity, whatever was used before.
    Buffers.IndexEnd = start ? start + (keepCount ? std::min(usedCount, capacity / 2) : 0) : nullptr;
    Buffers.IndexLimit = start ? start + capacity / 2 : nullptr;
    Buffers.OwnsIndices = owns && start;
}

u32 CBatchBuffer::append(const u16* indices, u32 vertexStart, u32 primitiveCount,
                         video::E_PRIMITIVE_TYPE primitiveType)
{
    const u32 before = getIndexCount();
    const u16 d = static_cast<u16>(getVertexCount() - vertexStart);
    u16* out = Buffers.IndexEnd;
    switch (primitiveType) {
    case video::EPT_TRIANGLES:
        if (d == 0) {
            std::memcpy(out, indices, primitiveCount * 3 * sizeof(u16));
            out += primitiveCount * 3;
        } else {
            for (u32 i = 0; i < primitiveCount * 3; ++i)
                *out++ = static_cast<u16>(indices[i] + d);
        }
        break;
    case video::EPT_TRIANGLE_STRIP:
        for (u32 i = 0; i < primitiveCount; ++i) {
            *out++ = static_cast<u16>(indices[i] + d);
            *out++ = static_cast<u16>(indices[i + 1] + d);
            *out++ = static_cast<u16>(indices[i + 2] + d);
        }
        break;
    case video::EPT_TRIANGLE_FAN:
        for (u32 i = 0; i < primitiveCount; ++i) {
            *out++ = static_cast<u16>(indices[0] + d);
            *out++ = static_cast<u16>(indices[i + 1] + d);
            *out++ = static_cast<u16>(indices[i + 2] + d);
        }
        break;
    default:
        break;
    }
    Buffers.IndexEnd = out;
    return before;
}

u32 CBatchBuffer::append(const S3DVertexComponentArrays& arrays, u32 vertexStart, u32 vertexEnd)
{
    const u32 first = getVertexCount();
    overwrite(arrays, vertexStart, vertexEnd, first, ~0u, &Material);
    Buffers.VertexEnd += static_cast<std::size_t>(getStride()) * (vertexEnd - vertexStart);
    return first;
}

void CBatchBuffer::append(const void* const vertices, u32 numVertices, const u16* const indices, u32 numIndices)
{
    if (indices)
        append(indices, 0, numIndices / 3, video::EPT_TRIANGLES);
    append(*static_cast<const S3DVertexComponentArrays*>(vertices), 0, numVertices);
}

void CBatchBuffer::append(const IMeshBuffer* const other)
{
    S3DVertexComponentArrays arrays;
    if (other->getVertexType() == video::EVT_COMPONENT_ARRAYS)
        arrays = *static_cast<const S3DVertexComponentArrays*>(other->getVertices());
    else
        arrays.assign(other->getVertices(), other->getVertexType());
    if (other->getIndices())
        append(static_cast<const u16*>(other->getIndices()), 0, other->getIndexCount() / 3, video::EPT_TRIANGLES);
    append(arrays, 0, other->getVertexCount());
}

void CBatchBuffer::overwrite(const S3DVertexComponentArrays& arrays, u32 vertexStart, u32 vertexEnd,
                             u32 destination, u32 componentMask, video::SMaterial* material)
{
    const u32 mask = componentMask & Mask;
    const u32 count = vertexEnd - vertexStart;

    if ((mask & video::EVA_POSITION) && arrays.Position.Pointer) {
        const core::matrix4& world = Driver->getTransform(video::ETS_WORLD);
        const bool identity = world.getDefinitelyIdentityMatrix();
        if (arrays.Position.Type == video::ECT_FLOAT) {
            for (u32 i = 0; i < count; ++i) {
                core::vector3df v = readVector3(vertexAt(vertexStart + i, arrays.Position));
                if (!identity)
                    world.transformVect(v);
                writeVector3(vertexAt(destination + i, Vertices.Position), v);
            }
        } else if (arrays.Position.Type == video::ECT_SHORT) {
            const core::vector3df& s = arrays.PositionScale;
            const core::vector3df& o = arrays.PositionOffset;
            const core::matrix4 folded = identity ? world : foldScaleOffset(world, s, o, true);
            for (u32 i = 0; i < count; ++i) {
                core::vector3df q = readIntVector3<s16>(vertexAt(vertexStart + i, arrays.Position));
                if (identity)
                    q = o + s * q;
                else
                    folded.transformVect(q);
                writeVector3(vertexAt(destination + i, Vertices.Position), q);
            }
        }
    }

    if ((mask & video::EVA_NORMAL) && arrays.Normal.Pointer) {
        const core::matrix4& world = Driver->getTransform(video::ETS_WORLD);
        const bool identity = world.getDefinitelyIdentityMatrix();
        const u32 type = arrays.Normal.Type;
        const f32 unit = type == video::ECT_SHORT ? 1.0f / 32767.0f : 1.0f / 127.0f;
        const core::matrix4 scaled =
            foldScaleOffset(world, core::vector3df(unit, unit, unit), core::vector3df(), false);
        for (u32 i = 0; i < count; ++i) {
            const u8* in = vertexAt(vertexStart + i, arrays.Normal);
            core::vector3df n;
            if (type == video::ECT_FLOAT) {
                n = readVector3(in);
                if (!identity)
                    world.rotateVect(n);
            } else if (type == video::ECT_SHORT || type == video::ECT_BYTE) {
                n = type == video::ECT_SHORT ? readIntVector3<s16>(in) : readIntVector3<s8>(in);
                scaled.rotateVect(n);
            } else {
                continue;
            }
            writeVector3(vertexAt(destination + i, Vertices.Normal), n);
        }
    }

    if (mask & video::EVA_COLOR0) {
        video::SMaterial* m = material ? material : &Material;
        const bool lightingWithoutVertexColor =
            m->getFlag(video::EMF_LIGHTING) && !m->getFlag(video::EMF_COLOR_MATERIAL);
        if (arrays.Color0.Pointer && !lightingWithoutVertexColor) {
            for (u32 i = 0; i < count; ++i)
                std::memcpy(vertexAt(destination + i, Vertices.Color0), vertexAt(vertexStart + i, arrays.Color0), 4);
        } else {
            const u32 diffuse = m->getDiffuseColor().color;
            for (u32 i = 0; i < count; ++i) {
                u8* out = vertexAt(destination + i, Vertices.Color0);
                out[0] = static_cast<u8>(diffuse);
                out[1] = static_cast<u8>(diffuse >> 8);
                out[2] = static_cast<u8>(diffuse >> 16);
                out[3] = static_cast<u8>(diffuse >> 24);
            }
            // The diffuse colour now lives in the vertices.
            if (m == &Material && !m->getFlag(video::EMF_COLOR_MATERIAL))
                m->setFlag(video::EMF_COLOR_MATERIAL, true);
        }
    }

    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set) {
        if (!(mask & (video::EVA_TEXCOORD0 << set)) || !arrays.TexCoord[set].Pointer)
            continue;
        core::matrix4 t;
        if (material == &Material)
            t = Driver->getTransform(static_cast<video::E_TRANSFORMATION_STATE>(video::ETS_TEXTURE_0 + set));
        else if (material && material->getTextureMatrixPointer(set))
            t = *material->getTextureMatrixPointer(set);
        const bool identity = t.getDefinitelyIdentityMatrix();
        const auto& source = arrays.TexCoord[set];
        const u32 type = source.Type;
        if (type != video::ECT_FLOAT && type != video::ECT_SHORT)
            continue;
        f32 m0 = t[0], m1 = t[1], m4 = t[4], m5 = t[5], m8 = t[8], m9 = t[9];
        if (type == video::ECT_SHORT && !identity) {
            // Fold the dequantisation into the matrix.
            m8 += m0 * source.Offset.X + m4 * source.Offset.Y;
            m9 += m1 * source.Offset.X + m5 * source.Offset.Y;
            m0 *= source.Scale.X;
            m1 *= source.Scale.X;
            m4 *= source.Scale.Y;
            m5 *= source.Scale.Y;
        }
        for (u32 i = 0; i < count; ++i) {
            const u8* in = vertexAt(vertexStart + i, source);
            f32 u, v;
            if (type == video::ECT_FLOAT) {
                std::memcpy(&u, in, 4);
                std::memcpy(&v, in + 4, 4);
            } else {
                s16 q[2];
                std::memcpy(q, in, 4);
                u = q[0];
                v = q[1];
                if (identity) {
                    u = source.Offset.X + source.Scale.X * u;
                    v = source.Offset.Y + source.Scale.Y * v;
                }
            }
            if (!identity) {
                const f32 tu = m0 * u + m4 * v + m8;
                const f32 tv = m1 * u + m5 * v + m9;
                u = tu;
                v = tv;
            }
            u8* out = vertexAt(destination + i, Vertices.TexCoord[set]);
            std::memcpy(out, &u, 4);
            std::memcpy(out + 4, &v, 4);
        }
    }
}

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
        const u8* p = vertexAt(i, Vertices.Position);
        return quantised ? readIntVector3<s16>(p) : readVector3(p);
    };
    box.reset(position(start));
    for (u32 i = start + 1; i < end; ++i)
        box.addInternalPoint(position(i));
    if (quantised) {
        box.MinEdge = Vertices.PositionOffset + Vertices.PositionScale * box.MinEdge;
        box.MaxEdge = Vertices.PositionOffset + Vertices.PositionScale * box.MaxEdge;
    }
}

namespace {

// Centre and scale that map [min, max] onto the signed 16-bit range.
void quantizeRange(f32 minValue, f32 maxValue, f32& centre, f32& scale)
{
    centre = (minValue + maxValue) * 0.5f;
    scale = (maxValue - minValue) * 0.000015259022f;
}

s16 quantize(f32 value, f32 centre, f32 scale)
{
    return scale != 0.0f ? static_cast<s16>((value - centre) / scale) : static_cast<s16>(0);
}

} // namespace

u32 CBatchBuffer::quantizeComponents(bool normalsToShort, bool positionsToShort)
{
    const u32 n = getVertexCount();
    const bool hasNormal = (Mask & video::EVA_NORMAL) && Vertices.Normal.Pointer;
    const bool hasColor = (Mask & video::EVA_COLOR0) && Vertices.Color0.Pointer;
    bool hasTex[video::VERTEX_TEXCOORD_SETS];

    u32 offset = positionsToShort ? 6 : 12;
    const u32 normalOffset = offset;
    if (hasNormal)
        offset += normalsToShort ? 6 : 4;
    const u32 colorOffset = offset;
    if (hasColor)
        offset += 4;
    u32 texOffset[video::VERTEX_TEXCOORD_SETS] = {0, 0};
    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set) {
        hasTex[set] = (Mask & (video::EVA_TEXCOORD0 << set)) && Vertices.TexCoord[set].Pointer;
        texOffset[set] = offset;
        if (hasTex[set])
            offset += 4;
    }
    const u32 stride = offset;
    u8* storage = n ? new u8[static_cast<std::size_t>(stride) * n] : nullptr;

    // Positions, read back as floats whatever they are stored as now.
    auto position = [&](u32 i) {
        const u8* p = vertexAt(i, Vertices.Position);
        if (Vertices.Position.Type == video::ECT_SHORT)
            return Vertices.PositionOffset + Vertices.PositionScale * readIntVector3<s16>(p);
        return readVector3(p);
    };
    core::vector3df minP, maxP;
    for (u32 i = 0; i < n; ++i) {
        const core::vector3df v = position(i);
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
    core::vector3df centre, scale(1.0f, 1.0f, 1.0f);
    if (positionsToShort) {
        quantizeRange(minP.X, maxP.X, centre.X, scale.X);
        quantizeRange(minP.Y, maxP.Y, centre.Y, scale.Y);
        quantizeRange(minP.Z, maxP.Z, centre.Z, scale.Z);
    }

    f32 texCentre[video::VERTEX_TEXCOORD_SETS][2] = {}, texScale[video::VERTEX_TEXCOORD_SETS][2] = {};
    auto texCoord = [&](u32 set, u32 i, f32& u, f32& v) {
        const auto& array = Vertices.TexCoord[set];
        const u8* p = vertexAt(i, array);
        if (array.Type == video::ECT_SHORT) {
            s16 q[2];
            std::memcpy(q, p, 4);
            u = array.Offset.X + array.Scale.X * q[0];
            v = array.Offset.Y + array.Scale.Y * q[1];
        } else {
            std::memcpy(&u, p, 4);
            std::memcpy(&v, p + 4, 4);
        }
    };
    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set) {
        if (!hasTex[set])
            continue;
        f32 minU = 0, maxU = 0, minV = 0, maxV = 0;
        for (u32 i = 0; i < n; ++i) {
            f32 u, v;
            texCoord(set, i, u, v);
            minU = i ? std::min(minU, u) : u;
            maxU = i ? std::max(maxU, u) : u;
            minV = i ? std::min(minV, v) : v;
            maxV = i ? std::max(maxV, v) : v;
        }
        quantizeRange(minU, maxU, texCentre[set][0], texScale[set][0]);
        quantizeRange(minV, maxV, texCentre[set][1], texScale[set][1]);
    }

    for (u32 i = 0; i < n; ++i) {
        u8* out = storage + static_cast<std::size_t>(i) * stride;
        const core::vector3df p = position(i);
        if (positionsToShort) {
            const s16 q[3] = {quantize(p.X, centre.X, scale.X), quantize(p.Y, centre.Y, scale.Y),
                              quantize(p.Z, centre.Z, scale.Z)};
            std::memcpy(out, q, 6);
        } else {
            writeVector3(out, p);
        }
        if (hasNormal) {
            const u8* in = vertexAt(i, Vertices.Normal);
            core::vector3df normal;
            if (Vertices.Normal.Type == video::ECT_SHORT)
                normal = readIntVector3<s16>(in) * (1.0f / 32767.0f);
            else if (Vertices.Normal.Type == video::ECT_BYTE)
                normal = readIntVector3<s8>(in) * (1.0f / 127.0f);
            else
                normal = readVector3(in);
            if (normalsToShort) {
                const s16 q[3] = {static_cast<s16>(normal.X * 32767.0f), static_cast<s16>(normal.Y * 32767.0f),
                                  static_cast<s16>(normal.Z * 32767.0f)};
                std::memcpy(out + normalOffset, q, 6);
            } else {
                const s8 q[4] = {static_cast<s8>(normal.X * 127.0f), static_cast<s8>(normal.Y * 127.0f),
                                 static_cast<s8>(normal.Z * 127.0f), 0};
                std::memcpy(out + normalOffset, q, 4);
            }
        }
        if (hasColor)
            std::memcpy(out + colorOffset, vertexAt(i, Vertices.Color0), 4);
        for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set) {
            if (!hasTex[set])
                continue;
            f32 u, v;
            texCoord(set, i, u, v);
            const s16 q[2] = {quantize(u, texCentre[set][0], texScale[set][0]),
                              quantize(v, texCentre[set][1], texScale[set][1])};
            std::memcpy(out + texOffset[set], q, 4);
        }
    }

    S3DVertexComponentArrays arrays;
    arrays.Position = {positionsToShort ? u32(video::ECT_SHORT) : u32(video::ECT_FLOAT), storage, stride};
    arrays.PositionScale = scale;
    arrays.PositionOffset = positionsToShort ? centre : core::vector3df();
    arrays.Normal = {normalsToShort ? u32(video::ECT_SHORT) : u32(video::ECT_BYTE),
                     hasNormal && storage ? storage + normalOffset : nullptr, stride};
    arrays.Color0 = {video::ECT_UNSIGNED_BYTE, hasColor && storage ? storage + colorOffset : nullptr, stride};
    arrays.Color1 = {video::ECT_UNSIGNED_BYTE, nullptr, stride};
    for (u32 set = 0; set < video::VERTEX_TEXCOORD_SETS; ++set) {
        auto& tex = arrays.TexCoord[set];
        tex.Type = video::ECT_SHORT;
        tex.Pointer = hasTex[set] && storage ? storage + texOffset[set] : nullptr;
        tex.Stride = stride;
        tex.Scale = core::vector3df(texScale[set][0], texScale[set][1], 1.0f);
        tex.Offset = core::vector3df(texCentre[set][0], texCentre[set][1], 0.0f);
    }
    Vertices = arrays;
    NormalOffset = normalOffset;
    ColorOffset = colorOffset;
    TexOffset[0] = texOffset[0];
    TexOffset[1] = texOffset[1];

    if (Buffers.OwnsVertices)
        delete[] Buffers.VertexStart;
    Buffers.VertexStart = storage;
    Buffers.VertexEnd = storage ? storage + static_cast<std::size_t>(stride) * n : nullptr;
    Buffers.VertexLimit = Buffers.VertexEnd;
    Buffers.OwnsVertices = storage != nullptr;
    return n;
}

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
    if (batching)
        Driver->setOption(video::OPTION_BATCH_2D, true);
}

const core::vector3df* CBatchBuffer::getPosition(u32 i) const
{
    return Vertices.Position.Type == video::ECT_FLOAT && Vertices.Position.Pointer
               ? reinterpret_cast<const core::vector3df*>(vertexAt(i, Vertices.Position))
               : nullptr;
}

core::vector3df* CBatchBuffer::getPosition(u32 i)
{
    return const_cast<core::vector3df*>(static_cast<const CBatchBuffer*>(this)->getPosition(i));
}

const core::vector3df* CBatchBuffer::getNormal(u32 i) const
{
    return Vertices.Normal.Type == video::ECT_FLOAT && Vertices.Normal.Pointer
               ? reinterpret_cast<const core::vector3df*>(vertexAt(i, Vertices.Normal))
               : nullptr;
}

core::vector3df* CBatchBuffer::getNormal(u32 i)
{
    return const_cast<core::vector3df*>(static_cast<const CBatchBuffer*>(this)->getNormal(i));
}

const core::vector2df* CBatchBuffer::getTCoords(u32 i, u32 set) const
{
    if (set >= video::VERTEX_TEXCOORD_SETS || Vertices.TexCoord[set].Type != video::ECT_FLOAT ||
        !Vertices.TexCoord[set].Pointer)
        return nullptr;
    return reinterpret_cast<const core::vector2df*>(vertexAt(i, Vertices.TexCoord[set]));
}

core::vector2df* CBatchBuffer::getTCoords(u32 i, u32 set)
{
    return const_cast<core::vector2df*>(static_cast<const CBatchBuffer*>(this)->getTCoords(i, set));
}

void CBatchBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint, E_BUFFER_TYPE buffer)
{
    if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
        MappingHint = newMappingHint;
}

void CBatchBuffer::setDirty(E_BUFFER_TYPE buffer)
{
    if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
        ++ChangedID;
}

} // namespace scene
} // namespace vuz
