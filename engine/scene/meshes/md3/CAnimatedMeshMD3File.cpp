/*
 * Fills a CAnimatedMeshMD3 from a binary model file, checking counts and offsets against the file
 * before data is copied. loadModelFile parses the header, then the tags, then walks the surfaces
 * as a chain in which each one's end offset gives the start of the next. The block readers go
 * through readRecords, which bounds a block and loads it into a byte array that is then decoded
 * field by field as little-endian. The order matters: later steps rely on counts that earlier ones
 * have rejected when negative, and the interpolated mesh is set up last, from the finished data.
 */
#include "scene/meshes/md3/CAnimatedMeshMD3.h"

#include "core/os.h"
#include "io/IReadFile.h"
#include "io/LittleEndian.h"
#include "scene/meshes/md3/SMD3Mesh.h"

#include <cstring>

namespace vuz {
namespace scene {

namespace {

const c8 MD3_IDENT[4] = {'I', 'D', 'P', '3'};
const u32 MD3_NAME_SIZE = 64;
const u32 MD3_TAG_SIZE = 112;
const u32 MD3_SHADER_SIZE = 68;
const u32 MD3_TRIANGLE_SIZE = 12;
// The interpolated buffers index their vertices with 16 bits.
const s32 MD3_MAX_SURFACE_VERTICES = 65536;

const c8* const TAGS_OUTSIDE = "MD3 Loader: tags outside the file";
const c8* const SURFACE_OUTSIDE = "MD3 Loader: surface outside the file";
const c8* const SURFACE_TOO_BIG = "MD3 Loader: surface has more vertices than 16-bit indices reach";
const c8* const INDEX_OUTSIDE = "MD3 Loader: triangle index outside its surface";

// Bytes [Begin, End) of the file a read must stay within.
struct SByteRange
{
    s64 Begin;
    s64 End;

    bool holds(s64 offset, s64 bytes) const
    {
        // The size is compared with the room left after offset, not added to offset, so a huge
        // size cannot overflow the sum. The earlier tests keep End - offset from being negative.
        return offset >= Begin && offset <= End && bytes >= 0 && bytes <= End - offset;
    }
};

// Count records of a size at an offset, all inside the range; false, with
// nothing read, for a negative count or records leaving the range. No
// records are read from anywhere.
bool readRecords(io::IReadFile* file, const SByteRange& within, s64 offset, s64 count, u32 recordSize,
                 core::array<u8>& out)
{
    out.set_used(0);
    if (count < 0)
        return false;
    if (count == 0)
        return true;
    // Counts are compared before they are multiplied: two header counts
    // multiplied already reach 2^62.
    if (count > (within.End - within.Begin) / recordSize)
        return false;
    // The division above bounds this product by the length of the range. With 1000 bytes and
    // 112-byte records, 8 records pass and 9 are refused; those 8 take 896 bytes, so they must
    // start no later than 104 bytes into the range.
    const s64 bytes = count * recordSize;
    if (!within.holds(offset, bytes))
        return false;
    out.set_used(static_cast<u32>(bytes));
    return file->seek(static_cast<s32>(offset)) && file->read(out.pointer(), static_cast<u32>(bytes)) == bytes;
}

// A fixed name field up to its first NUL.
core::stringc readName(const u8* field)
{
    const void* nul = std::memchr(field, 0, MD3_NAME_SIZE);
    // A name that fills all 64 bytes has no NUL, so the length is capped at the field size instead
    // of running into the next field.
    const u32 length = nul ? static_cast<u32>(static_cast<const u8*>(nul) - field) : MD3_NAME_SIZE;
    return core::stringc(reinterpret_cast<const c8*>(field), length);
}

// Decodes each field at its fixed byte offset rather than copying the block over the struct, so
// neither padding nor the host's byte order matters. The caller must supply SMD3Header::SIZE
// bytes.
SMD3Header parseHeader(const u8* b)
{
    SMD3Header h;
    std::memcpy(h.Ident, b, sizeof h.Ident);
    h.Version = io::readLE32s(b + 4);
    std::memcpy(h.Name, b + 8, sizeof h.Name);
    h.Flags = io::readLE32s(b + 72);
    h.NumFrames = io::readLE32s(b + 76);
    h.NumTags = io::readLE32s(b + 80);
    h.NumSurfaces = io::readLE32s(b + 84);
    h.NumSkins = io::readLE32s(b + 88);
    h.OffsetFrames = io::readLE32s(b + 92);
    h.OffsetTags = io::readLE32s(b + 96);
    h.OffsetSurfaces = io::readLE32s(b + 100);
    h.OffsetEnd = io::readLE32s(b + 104);
    return h;
}

SMD3MeshHeader parseSurfaceHeader(const u8* b)
{
    SMD3MeshHeader h;
    std::memcpy(h.Ident, b, sizeof h.Ident);
    std::memcpy(h.Name, b + 4, sizeof h.Name);
    h.Flags = io::readLE32s(b + 68);
    h.NumFrames = io::readLE32s(b + 72);
    h.NumShaders = io::readLE32s(b + 76);
    h.NumVertices = io::readLE32s(b + 80);
    h.NumTriangles = io::readLE32s(b + 84);
    h.OffsetTriangles = io::readLE32s(b + 88);
    h.OffsetShaders = io::readLE32s(b + 92);
    h.OffsetTexCoords = io::readLE32s(b + 96);
    h.OffsetVertices = io::readLE32s(b + 100);
    h.OffsetEnd = io::readLE32s(b + 104);
    return h;
}

// The file's y and z swap. The rotation turns the file's z axis onto the
// tag's third axis.
SMD3QuaterionTag parseTag(const u8* b)
{
    const u8* origin = b + MD3_NAME_SIZE;
    // The origin and each axis take 12 bytes, so the third axis starts at byte 100 of the 112-byte
    // record. The first two axes are not read.
    const u8* axis2 = origin + 12 + 2 * 12;

    SMD3QuaterionTag tag;
    tag.Name = readName(b);
    tag.Position.set(io::readLEf32(origin), io::readLEf32(origin + 8), io::readLEf32(origin + 4));
    // Built from the axis alone, without trigonometry: an axis of (0, 0, 1) gives (0, 0, 0, 2),
    // which normalizes to (0, 0, 0, 1), no turn at all.
    tag.Rotation.set(io::readLEf32(axis2 + 4), 0.0f, -io::readLEf32(axis2), 1.0f + io::readLEf32(axis2 + 8));
    tag.Rotation.normalize();
    // A third axis of (0, 0, -1) leaves no direction to turn about.
    if (tag.Rotation.dotProduct(tag.Rotation) == 0.0f)
        tag.Rotation.set(0.0f, 0.0f, 0.0f, 1.0f);
    return tag;
}

// Tags are stored frame by frame, so tag t of frame f lands at f * NumTags + t, the layout
// buildTagArray indexes. Both counts are tested for a negative sign first, because -2 frames times
// -3 tags would pass as 6 records.
bool readTags(io::IReadFile* file, const SMD3Header& header, SMD3QuaterionTagList& tags)
{
    const SByteRange whole{0, file->getSize()};
    core::array<u8> bytes;
    if (header.NumFrames < 0 || header.NumTags < 0
        || !readRecords(file, whole, header.OffsetTags, s64(header.NumFrames) * header.NumTags, MD3_TAG_SIZE, bytes))
        return false;
    const u32 count = bytes.size() / MD3_TAG_SIZE;
    tags.Container.reallocate(count);
    for (u32 i = 0; i < count; ++i)
        tags.Container.push_back(parseTag(bytes.const_pointer() + i * MD3_TAG_SIZE));
    return true;
}

bool readShaders(io::IReadFile* file, const SByteRange& own, s64 start, SMD3MeshBuffer& surface)
{
    core::array<u8> bytes;
    const SMD3MeshHeader& h = surface.MeshHeader;
    // Offsets in a surface header count from the surface's own start, hence the added start here
    // and in the readers below.
    if (!readRecords(file, own, start + h.OffsetShaders, h.NumShaders, MD3_SHADER_SIZE, bytes))
        return false;
    for (u32 at = 0; at < bytes.size(); at += MD3_SHADER_SIZE)
        surface.Shader.push_back(readName(bytes.const_pointer() + at));
    return true;
}

bool readTexCoords(io::IReadFile* file, const SByteRange& own, s64 start, SMD3MeshBuffer& surface)
{
    core::array<u8> bytes;
    const SMD3MeshHeader& h = surface.MeshHeader;
    if (!readRecords(file, own, start + h.OffsetTexCoords, h.NumVertices, SMD3TexCoord::SIZE, bytes))
        return false;
    surface.Tex.set_used(bytes.size() / SMD3TexCoord::SIZE);
    for (u32 i = 0; i < surface.Tex.size(); ++i) {
        const u8* b = bytes.const_pointer() + i * SMD3TexCoord::SIZE;
        surface.Tex[i].U = io::readLEf32(b);
        surface.Tex[i].V = io::readLEf32(b + 4);
    }
    return true;
}

// Reads the vertices of all key frames in one block, frame after frame: with 100 vertices, frame 2
// begins at element 200. The frame count comes from the file header, not the surface's own,
// because buildVertexArray picks frames by the file's count. readTexCoords must run first: with
// zero frames the product is 0 and would hide a negative vertex count.
bool readVertices(io::IReadFile* file, const SByteRange& own, s64 start, s32 frames, SMD3MeshBuffer& surface)
{
    core::array<u8> bytes;
    const SMD3MeshHeader& h = surface.MeshHeader;
    if (!readRecords(file, own, start + h.OffsetVertices, s64(h.NumVertices) * frames, SMD3Vertex::SIZE, bytes))
        return false;
    surface.Vertices.set_used(bytes.size() / SMD3Vertex::SIZE);
    for (u32 i = 0; i < surface.Vertices.size(); ++i) {
        const u8* b = bytes.const_pointer() + i * SMD3Vertex::SIZE;
        SMD3Vertex& v = surface.Vertices[i];
        for (u32 c = 0; c < 3; ++c)
            v.Position[c] = io::readLE16s(b + 2 * c);
        v.Normal[0] = b[6];
        v.Normal[1] = b[7];
    }
    return true;
}

// Triangles whose corners are all vertices of the surface.
const c8* readTriangles(io::IReadFile* file, const SByteRange& own, s64 start, SMD3MeshBuffer& surface)
{
    core::array<u8> bytes;
    const SMD3MeshHeader& h = surface.MeshHeader;
    if (!readRecords(file, own, start + h.OffsetTriangles, h.NumTriangles, MD3_TRIANGLE_SIZE, bytes))
        return SURFACE_OUTSIDE;
    // Three 4-byte indices make up each 12-byte triangle, so this counts corners, not triangles.
    surface.Indices.set_used(bytes.size() / 4);
    for (u32 i = 0; i < surface.Indices.size(); ++i) {
        const s32 index = io::readLE32s(bytes.const_pointer() + 4 * i);
        if (index < 0 || index >= h.NumVertices)
            return INDEX_OUTSIDE;
        surface.Indices[i] = index;
    }
    return nullptr;
}

// One surface starting at start; null, or what is wrong with it. A surface
// holds its own records and the next begins at its end, so what all
// surfaces read together never exceeds the file.
const c8* readSurface(io::IReadFile* file, s64 start, s32 frames, SMD3MeshBuffer& surface)
{
    const SByteRange whole{0, file->getSize()};
    core::array<u8> bytes;
    if (!readRecords(file, whole, start, 1, SMD3MeshHeader::SIZE, bytes))
        return SURFACE_OUTSIDE;
    surface.MeshHeader = parseSurfaceHeader(bytes.const_pointer());
    const SMD3MeshHeader& h = surface.MeshHeader;
    // Exactly 65536 vertices still pass, as the highest index is then 65535, the largest a u16
    // holds.
    if (h.NumVertices > MD3_MAX_SURFACE_VERTICES)
        return SURFACE_TOO_BIG;
    // An end offset below the header size would let the walk stand still or go backwards.
    // Requiring at least a header makes every surface advance, so even a huge surface count runs
    // out of file.
    if (h.OffsetEnd < static_cast<s32>(SMD3MeshHeader::SIZE) || !whole.holds(start, h.OffsetEnd))
        return SURFACE_OUTSIDE;

    const SByteRange own{start, start + h.OffsetEnd};
    if (!readShaders(file, own, start, surface) || !readTexCoords(file, own, start, surface)
        || !readVertices(file, own, start, frames, surface))
        return SURFACE_OUTSIDE;
    return readTriangles(file, own, start, surface);
}

} // namespace

// Works only on a model not yet read, told by the first identifier byte. That byte is set as soon
// as the header is parsed, so a load that fails later cannot be repeated on the same object; the
// loader drops it instead.
bool CAnimatedMeshMD3::loadModelFile(u32, io::IReadFile* file)
{
    // A model is read once: the interpolated mesh is built for it.
    if (!file || MD3->MD3Header.Ident[0])
        return false;

    core::array<u8> bytes;
    if (!readRecords(file, SByteRange{0, file->getSize()}, 0, 1, SMD3Header::SIZE, bytes)
        || std::memcmp(bytes.const_pointer(), MD3_IDENT, sizeof MD3_IDENT) != 0) {
        os::Printer::log("MD3 Loader: invalid header", ELL_INFORMATION);
        return false;
    }
    MD3->MD3Header = parseHeader(bytes.const_pointer());
    MD3->Name = file->getFileName();

    const SMD3Header& header = MD3->MD3Header;
    // Must precede the surfaces: it refuses a negative frame count, which readVertices multiplies
    // by without checking.
    if (!readTags(file, header, MD3->TagList)) {
        os::Printer::log(TAGS_OUTSIDE, file->getFileName(), ELL_ERROR);
        return false;
    }

    if (header.NumSurfaces < 0) {
        os::Printer::log(SURFACE_OUTSIDE, file->getFileName(), ELL_ERROR);
        return false;
    }
    s64 start = header.OffsetSurfaces;
    for (s32 i = 0; i < header.NumSurfaces; ++i) {
        SMD3MeshBuffer* surface = new SMD3MeshBuffer();
        const c8* fault = readSurface(file, start, header.NumFrames, *surface);
        if (fault) {
            // The surface is not in MD3->Buffer yet, so its only reference is released here.
            // Surfaces accepted earlier stay with MD3.
            surface->drop();
            os::Printer::log(fault, file->getFileName(), ELL_ERROR);
            return false;
        }
        MD3->Buffer.push_back(surface);
        start += surface->MeshHeader.OffsetEnd;
    }

    // Copies texture coordinates, indices and the first frame's tags out of MD3, so it has to wait
    // until all surfaces are in.
    setUpInterpolation();
    return true;
}

} // namespace scene
} // namespace vuz
