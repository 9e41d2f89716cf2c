// Reading a keyframe model file into the mesh's key frames.

#include "scene/meshes/md2/CAnimatedMeshMD2.h"

#include "core/os.h"
#include "io/IReadFile.h"
#include "io/LittleEndian.h"
#include "scene/meshes/md2/KeyframeNormals.h"

namespace vuz {
namespace scene {

namespace md2 {

struct SHeader
{
    s32 skinWidth;
    s32 skinHeight;
    s32 frameSize;
    s32 vertexCount;
    s32 texcoordCount;
    s32 triangleCount;
    s32 frameCount;
    s32 texcoordOffset;
    s32 triangleOffset;
    s32 frameOffset;
};

// Each triangle corner in file order: the vertex it names and its texture
// coordinates.
struct SCorners
{
    core::array<u16> vertices;
    core::array<core::vector2df> tcoords;
};

namespace {

const u32 HEADER_SIZE = 68;
const s32 FILE_VERSION = 8;
// Bytes of one texture coordinate (s16 s, t), one triangle (u16 vertex [3],
// u16 texture coordinate [3]) and one packed vertex (u8 x, y, z, normal).
const u32 TEXCOORD_SIZE = 4;
const u32 TRIANGLE_SIZE = 12;
const u32 PACKED_VERTEX_SIZE = 4;
// A frame record: f32 scale [3], f32 translate [3], c8 name [16], vertices.
const u32 FRAME_HEADER_SIZE = 40;
const u32 FRAME_NAME_OFFSET = 24;
const u32 FRAME_NAME_SIZE = 16;
// The largest frame record: 2048 vertices and 128 bytes more.
const s32 MAX_FRAME_SIZE = 8320;
// Three corners each must stay addressable by 16-bit indices.
const s32 MAX_TRIANGLES = 21845;
// Every key frame keeps three vertices per triangle: a small file naming
// many frames of many triangles would otherwise ask for gigabytes. A closed
// model has about two triangles per vertex, so its key frames hold about
// one and a half vertices per byte of its file (three when every triangle
// is doubled for its back); more is refused.
const s64 MAX_KEY_FRAME_VERTICES = 8388608;
const s64 MAX_KEY_FRAME_VERTICES_PER_FILE_BYTE = 3;
// Frames per second of an animation found by its frames' names.
const s32 NAMED_ANIMATION_FPS = 7;

const c8* const WRONG_HEADER = "MD2 Loader: Wrong file header";
const c8* const BAD_TEXCOORDS = "MD2 Loader: Error reading TextureCoords.";
const c8* const BAD_TRIANGLES = "MD2 Loader: Error reading triangles.";
const c8* const BAD_CORNER = "MD2 Loader: A triangle names a vertex or texture coordinate the file lacks.";
const c8* const TOO_MANY_TRIANGLES = "MD2 Loader: More triangles than 16-bit indices reach.";
const c8* const BAD_FRAMES = "MD2 Loader: Error reading frames.";
const c8* const TOO_MANY_FRAME_VERTICES = "MD2 Loader: More key frame vertices than the file's size justifies.";

const video::SColor WHITE(255, 255, 255, 255);

// Whether count records of the size, from offset, lie inside the file.
bool sectionFits(s32 offset, s32 count, u32 recordSize, s32 fileSize)
{
    return offset >= 0 && count >= 0
        && static_cast<s64>(offset) + static_cast<s64>(count) * recordSize <= static_cast<s64>(fileSize);
}

// All of a section of count records, or false.
bool readSection(io::IReadFile* file, s32 offset, s32 count, u32 recordSize, core::array<u8>& bytes)
{
    if (count <= 0 || !sectionFits(offset, count, recordSize, file->getSize()) || !file->seek(offset))
        return false;
    const u32 size = static_cast<u32>(count) * recordSize;
    bytes.set_used(size);
    return file->read(bytes.pointer(), size) == static_cast<s32>(size);
}

core::vector3df readVector(const u8* bytes)
{
    return core::vector3df(io::readLEf32(bytes), io::readLEf32(bytes + 4), io::readLEf32(bytes + 8));
}

// The file's y and z trade places.
core::vector3df swapYZ(const core::vector3df& v) { return core::vector3df(v.X, v.Z, v.Y); }


bool readHeader(io::IReadFile* file, SHeader& header)
{
    u8 raw[HEADER_SIZE] = {};
    if (file->read(raw, HEADER_SIZE) != static_cast<s32>(HEADER_SIZE))
        return false;
    if (raw[0] != 'I' || raw[1] != 'D' || raw[2] != 'P' || raw[3] != '2' || io::readLE32s(raw + 4) != FILE_VERSION)
        return false;
    header.skinWidth = io::readLE32s(raw + 8);
    header.skinHeight = io::readLE32s(raw + 12);
    header.frameSize = io::readLE32s(raw + 16);
    header.vertexCount = io::readLE32s(raw + 24);
    header.texcoordCount = io::readLE32s(raw + 28);
    header.triangleCount = io::readLE32s(raw + 32);
    header.frameCount = io::readLE32s(raw + 40);
    header.texcoordOffset = io::readLE32s(raw + 48);
    header.triangleOffset = io::readLE32s(raw + 52);
    header.frameOffset = io::readLE32s(raw + 56);
    return true;
}

// Texel centres scaled to the skin.
bool readTexCoords(io::IReadFile* file, const SHeader& header, core::array<core::vector2df>& out)
{
    core::array<u8> bytes;
    if (!readSection(file, header.texcoordOffset, header.texcoordCount, TEXCOORD_SIZE, bytes)) {
        os::Printer::log(BAD_TEXCOORDS, file->getFileName(), ELL_ERROR);
        return false;
    }
    const f32 du = 1.0f / static_cast<f32>(header.skinWidth);
    const f32 dv = 1.0f / static_cast<f32>(header.skinHeight);
    out.reallocate(static_cast<u32>(header.texcoordCount));
    for (u32 i = 0; i < bytes.size(); i += TEXCOORD_SIZE) {
        const s16 s = static_cast<s16>(io::readLE16(&bytes[i]));
        const s16 t = static_cast<s16>(io::readLE16(&bytes[i + 2]));
        out.push_back(core::vector2df((s + 0.5f) * du, (t + 0.5f) * dv));
    }
    return true;
}

bool readCorners(io::IReadFile* file, const SHeader& header,
                 const core::array<core::vector2df>& texCoords, SCorners& corners)
{
    core::array<u8> bytes;
    if (!readSection(file, header.triangleOffset, header.triangleCount, TRIANGLE_SIZE, bytes)) {
        os::Printer::log(BAD_TRIANGLES, file->getFileName(), ELL_ERROR);
        return false;
    }
    if (header.triangleCount > MAX_TRIANGLES) {
        os::Printer::log(TOO_MANY_TRIANGLES, file->getFileName(), ELL_ERROR);
        return false;
    }
    corners.vertices.reallocate(static_cast<u32>(header.triangleCount) * 3);
    corners.tcoords.reallocate(static_cast<u32>(header.triangleCount) * 3);
    for (u32 t = 0; t < bytes.size(); t += TRIANGLE_SIZE) {
        for (u32 k = 0; k < 3; ++k) {
            const u16 vertex = io::readLE16(&bytes[t + 2 * k]);
            const u16 tcoord = io::readLE16(&bytes[t + 6 + 2 * k]);
            if (vertex >= header.vertexCount || tcoord >= texCoords.size()) {
                os::Printer::log(BAD_CORNER, file->getFileName(), ELL_ERROR);
                return false;
            }
            corners.vertices.push_back(vertex);
            corners.tcoords.push_back(texCoords[tcoord]);
        }
    }
    return true;
}

// Every frame record lies whole inside the file and inside the frame buffer,
// and holds all its vertices.
bool framesFit(io::IReadFile* file, const SHeader& header)
{
    const bool fit = header.frameSize <= MAX_FRAME_SIZE && header.vertexCount >= 0
        && static_cast<s64>(FRAME_HEADER_SIZE) + static_cast<s64>(header.vertexCount) * PACKED_VERTEX_SIZE
            <= header.frameSize
        && sectionFits(header.frameOffset, header.frameCount, static_cast<u32>(header.frameSize), file->getSize());
    if (!fit) {
        os::Printer::log(BAD_FRAMES, file->getFileName(), ELL_ERROR);
        return false;
    }
    const s64 keyFrameVertices = static_cast<s64>(header.frameCount) * header.triangleCount * 3;
    if (keyFrameVertices > MAX_KEY_FRAME_VERTICES
        || keyFrameVertices > MAX_KEY_FRAME_VERTICES_PER_FILE_BYTE * file->getSize()) {
        os::Printer::log(TOO_MANY_FRAME_VERTICES, file->getFileName(), ELL_ERROR);
        return false;
    }
    return true;
}

} // namespace
} // namespace md2

bool CAnimatedMeshMD2::loadFile(io::IReadFile* file)
{
    if (!file)
        return false;
    md2::SHeader header;
    if (!md2::readHeader(file, header)) {
        os::Printer::log(md2::WRONG_HEADER, file->getFileName(), ELL_WARNING);
        return false;
    }
    core::array<core::vector2df> texCoords;
    md2::SCorners corners;
    if (!md2::readTexCoords(file, header, texCoords) || !md2::readCorners(file, header, texCoords, corners)
        || !md2::framesFit(file, header))
        return false;

    clearFrames();
    TriangleCount = header.triangleCount;
    if (!readFrames(file, header, corners)) {
        os::Printer::log(md2::BAD_FRAMES, file->getFileName(), ELL_ERROR);
        clearFrames();
        return false;
    }
    fillInterpolationBuffer();
    calculateBoundingBox();
    return true;
}

void CAnimatedMeshMD2::clearFrames()
{
    FrameList.clear();
    BoxList.clear();
    AnimationData.clear();
    FrameCount = 0;
    TriangleCount = 0;
    InterpolationBuffer->Vertices.clear();
    InterpolationBuffer->Indices.clear();
}

bool CAnimatedMeshMD2::readFrames(io::IReadFile* file, const md2::SHeader& header, const md2::SCorners& corners)
{
    if (header.frameCount == 0)
        return true;
    if (!file->seek(header.frameOffset))
        return false;
    core::array<u8> record;
    record.set_used(static_cast<u32>(header.frameSize));
    FrameList.reallocate(static_cast<u32>(header.frameCount));
    for (s32 i = 0; i < header.frameCount; ++i) {
        if (file->read(record.pointer(), record.size()) != static_cast<s32>(record.size()))
            return false;
        addToAnimation(&record[md2::FRAME_NAME_OFFSET], i);
        addFrame(record.const_pointer(), header.vertexCount, corners);
    }
    FrameCount = header.frameCount;
    return true;
}

void CAnimatedMeshMD2::addFrame(const u8* record, s32 vertexCount, const md2::SCorners& corners)
{
    const core::vector3df scale = md2::readVector(record);
    const core::vector3df translate = md2::readVector(record + 12);
    core::array<core::vector3df> positions;
    core::array<core::vector3df> normals;
    positions.reallocate(static_cast<u32>(vertexCount));
    normals.reallocate(static_cast<u32>(vertexCount));

    const u8* packed = record + md2::FRAME_HEADER_SIZE;
    for (s32 v = 0; v < vertexCount; ++v, packed += md2::PACKED_VERTEX_SIZE) {
        const core::vector3df position(packed[0] * scale.X + translate.X, packed[1] * scale.Y + translate.Y,
                                       packed[2] * scale.Z + translate.Z);
        positions.push_back(md2::swapYZ(position));
        // Kept: an index past the table makes the normal the vertex's position.
        normals.push_back(packed[3] < KEYFRAME_NORMAL_COUNT ? md2::swapYZ(KEYFRAME_NORMALS[packed[3]]) : positions.getLast());
    }

    if (vertexCount != 0) {
        core::aabbox3df box(positions[0]);
        for (u32 v = 1; v < positions.size(); ++v)
            box.addInternalPoint(positions[v]);
        BoxList.push_back(box);
    }

    FrameList.push_back(core::array<video::S3DVertex>());
    core::array<video::S3DVertex>& vertices = FrameList.getLast();
    vertices.reallocate(corners.vertices.size());
    for (u32 c = 0; c < corners.vertices.size(); ++c) {
        const u16 v = corners.vertices[c];
        vertices.push_back(video::S3DVertex(positions[v], normals[v], md2::WHITE, corners.tcoords[c]));
    }
}

// A frame named "run03" belongs to the animation "run": its name up to the
// first digit. Consecutive frames of one name extend one animation.
void CAnimatedMeshMD2::addToAnimation(const u8* nameField, s32 frame)
{
    if (nameField[0] == 0)
        return;
    u32 length = 0;
    while (length < md2::FRAME_NAME_SIZE && nameField[length] != 0 && (nameField[length] < '0' || nameField[length] > '9'))
        ++length;
    const core::stringc name(reinterpret_cast<const c8*>(nameField), length);
    if (!AnimationData.empty() && AnimationData.getLast().name == name) {
        ++AnimationData.getLast().end;
        return;
    }
    AnimationData.push_back({name, frame, frame, md2::NAMED_ANIMATION_FPS});
}

// One index per corner, in file winding; the vertices start as key frame 0.
void CAnimatedMeshMD2::fillInterpolationBuffer()
{
    if (FrameCount == 0)
        return;
    const u32 cornerCount = static_cast<u32>(TriangleCount) * 3;
    InterpolationBuffer->Indices.reallocate(cornerCount);
    for (u32 i = 0; i < cornerCount; ++i)
        InterpolationBuffer->Indices.push_back(static_cast<u16>(i));
    InterpolationBuffer->Vertices = FrameList[0];
}

} // namespace scene
} // namespace vuz
