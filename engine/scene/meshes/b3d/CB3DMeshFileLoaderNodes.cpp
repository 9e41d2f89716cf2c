// The node tree of a .b3d file: joints, their meshes with vertices and
// triangles, bone weights and animation keys.

#include "scene/meshes/b3d/CB3DMeshFileLoader.h"

#include "core/os.h"
#include "io/IReadFile.h"
#include "scene/skinned/CSkinnedMesh.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {

const c8* const SETS_TOO_BIG = "tex_coord_sets or tex_coord_set_size too big";
const c8* const ILLEGAL_VERTEX = "Illegal vertex index found";
const c8* const SHARED_VERTEX = "B3dMeshLoader: Warning, different meshbuffers linking to the same vertex, this will "
                                "cause problems with animated meshes";
// The text covers vertices that no triangle chunk had placed in a buffer by the time the weight
// was read.
const c8* const WEIGHT_WITHOUT_LINK =
    "B3dMeshLoader: Weight has bad vertex id (no link to meshbuffer index found)";
const c8* const WEIGHT_OUTSIDE = "B3dMeshLoader: Weight names a vertex the file does not have - dropped";
const c8* const BUFFER_TOO_BIG = "B3dMeshLoader: mesh buffer has more vertices than 16-bit indices reach";

// Vertex chunk flags.
const s32 VERTEX_NORMALS = 0x1;
// Colours, when present, take four floats after any normal.
const s32 VERTEX_COLOURS = 0x2;
// Key chunk flags.
const s32 KEY_POSITION = 0x1;
const s32 KEY_SCALE = 0x2;
const s32 KEY_ROTATION = 0x4;

// Together with the set size this fixes the coords array in readVertex at 2 x 3 = 6 floats, so
// readChunkVRTS must check both limits before any vertex is read.
const u32 MAX_TEX_COORD_SETS = 2;
const u32 MAX_TEX_COORD_SET_SIZE = 3;

// The file's rotation is w, x, y, z; joints keep its conjugate.
core::quaternion fileRotation(const f32* wxyz) { return core::quaternion(-wxyz[1], -wxyz[2], -wxyz[3], wxyz[0]); }

// Scaled to length 1 unless it has none.
void makeUnit(core::vector3df& v)
{
    const f32 lengthSQ = v.getLengthSQ();
    if (lengthSQ != 0.0f)
        v *= 1.0f / std::sqrt(lengthSQ);
}

// 255 x alpha as a signed integer (NaN gives 0, out of range saturates), low 8 bits.
u32 alphaByte(f32 alpha)
{
    const f32 scaled = 255.0f * alpha;
    // Only NaN differs from itself, so this test catches it before the cast below.
    if (!(scaled == scaled))
        return 0;
    // The limits are tested before the cast because converting a float outside the s32 range is
    // undefined in C++.
    const s32 whole = scaled >= 2147483647.0f ? 0x7FFFFFFF : scaled <= -2147483648.0f ? -0x7FFFFFFF - 1
                                                                                           : static_cast<s32>(scaled);
    // Values wrap here instead of being clamped to 255: alpha 0.5 gives 127, but 2.0 gives 510,
    // whose low byte is 254.
    return static_cast<u32>(whole) & 0xFF;
}

} // namespace

// Reads a name and ten floats (position 3, scale 3, rotation 4), hangs a new joint under the
// parent, then reads the child chunks, which come back here for nested nodes. A null parent makes
// a root joint. Both matrices must be set before the children are walked, because readVertex
// transforms by GlobalMatrix and child joints multiply onto it.
bool CB3DMeshFileLoader::readChunkNODE(ISkinnedMesh::SJoint* parent)
{
    const core::stringc name = readString();
    f32 values[10];
    if (!readFloats(values, 10))
        return false;

    ISkinnedMesh::SJoint* joint = AnimatedMesh->createJoint(parent);
    joint->Name = name;
    joint->AnimatedPosition.set(values[0], values[1], values[2]);
    joint->AnimatedScale.set(values[3], values[4], values[5]);
    joint->AnimatedRotation = fileRotation(values + 6);

    core::matrix4 translation;
    translation.setTranslation(joint->AnimatedPosition);
    core::matrix4 scale;
    scale.setScale(joint->AnimatedScale);
    // As with parent times local below, the right-hand factor acts first: a point is scaled, then
    // rotated, then moved.
    joint->LocalMatrix = translation * joint->AnimatedRotation.getMatrix() * scale;
    joint->GlobalMatrix = parent ? parent->GlobalMatrix * joint->LocalMatrix : joint->LocalMatrix;

    if (!walkChildren("Unknown chunk found in node chunk - skipping", [this, joint] { return readNodeChild(joint); }))
        return false;
    leaveChunk();
    return true;
}

// Chunk order matters for BONE: it looks up links that placeVertex sets while TRIS is read, so a
// weight read before its vertex has been placed finds no link.
CB3DMeshFileLoader::E_CHUNK_RESULT CB3DMeshFileLoader::readNodeChild(ISkinnedMesh::SJoint* joint)
{
    if (tagIs("NODE"))
        return resultOf(readChunkNODE(joint));
    if (tagIs("MESH"))
        return resultOf(readChunkMESH(joint));
    if (tagIs("BONE"))
        return resultOf(readChunkBONE(joint));
    if (tagIs("KEYS"))
        return resultOf(readChunkKEYS(joint));
    if (tagIs("ANIM"))
        return resultOf(readChunkANIM());
    return ECR_UNKNOWN;
}

// Meshes.

bool CB3DMeshFileLoader::readChunkMESH(ISkinnedMesh::SJoint* joint)
{
    // Taken before VRTS appends anything, so it is the offset that turns this mesh's own vertex
    // ids into positions in BaseVertices. With 100 vertices already read, id 5 means entry 105.
    const u32 firstVertex = BaseVertices.size();
    s32 brushId;
    if (!readS32(brushId))
        return false;
    // Reset for each mesh; readVertex sets it when the vertex flags include normals, and
    // readMeshChild tests it after each triangle chunk.
    NormalsInFile = false;
    if (!walkChildren("Unknown chunk found in mesh - skipping",
                      [this, joint, brushId, firstVertex] { return readMeshChild(joint, brushId, firstVertex); }))
        return false;
    leaveChunk();
    return true;
}

// VRTS adds to the loader's shared vertex lists, while each TRIS gets a buffer of its own, so one
// mesh may fill several buffers from the same vertices.
CB3DMeshFileLoader::E_CHUNK_RESULT CB3DMeshFileLoader::readMeshChild(ISkinnedMesh::SJoint* joint, s32 brushId,
                                                                     u32 firstVertex)
{
    if (tagIs("VRTS"))
        return resultOf(readChunkVRTS(joint));
    if (!tagIs("TRIS"))
        return ECR_UNKNOWN;

    SSkinMeshBuffer* buffer = AnimatedMesh->createBuffer();
    // The mesh's brush is applied first so that a brush named by the triangle chunk itself can
    // replace it in readChunkTRIS.
    if (SB3dMaterial* brush = brushById(brushId)) {
        loadTextures(*brush);
        buffer->Material = brush->Material;
    }
    // The new buffer is the last in the list. This index is stored as the buffer link of each
    // vertex placed in it and later handed to bone weights.
    const u32 bufferIndex = AnimatedMesh->getMeshBuffers().size() - 1;
    if (!readChunkTRIS(buffer, bufferIndex, firstVertex))
        return ECR_FAILED;
    // Has to follow readChunkTRIS directly, since it needs the finished indices and
    // BufferVertexSources, which the next triangle chunk clears.
    if (!NormalsInFile)
        makeSmoothNormals(buffer);
    return ECR_READ;
}

bool CB3DMeshFileLoader::readChunkVRTS(ISkinnedMesh::SJoint* joint)
{
    s32 header[3];
    if (!readS32(header[0]) || !readS32(header[1]) || !readS32(header[2]))
        return false;
    const s32 flags = header[0];
    const s32 setCount = header[1];
    const s32 setSize = header[2];
    // Compared unsigned: a negative count is as wrong as a large one.
    if (static_cast<u32>(setCount) > MAX_TEX_COORD_SETS || static_cast<u32>(setSize) > MAX_TEX_COORD_SET_SIZE) {
        os::Printer::log(SETS_TOO_BIG, B3DFile->getFileName(), ELL_ERROR);
        return false;
    }

    // Positions with normals, colours and one set of two coordinates give 3 + 3 + 4 + 2 = 12
    // floats, or 48 bytes a vertex. The sum is at least 3, so the division below cannot be by
    // zero.
    const s64 floatsPerVertex = 3 + ((flags & VERTEX_NORMALS) ? 3 : 0) + ((flags & VERTEX_COLOURS) ? 4 : 0)
        + setCount * setSize;
    const u32 room = static_cast<u32>(bytesLeftInChunk() / 4 / floatsPerVertex);
    // The estimate only saves reallocations; the loop below runs by the chunk's end, not by this
    // number.
    BaseVertices.reserve_more(room);
    AnimatedVertices_VertexID.reserve_more(room);
    AnimatedVertices_BufferID.reserve_more(room);

    while (insideChunk())
        if (!readVertex(joint, flags, setCount, setSize))
            return false;
    leaveChunk();
    return true;
}

// Reads the fields in file order: position, normal, colour, coordinates. Every field present must
// be consumed, even coordinates that are then dropped, or the next vertex would start at the wrong
// place. Absent normals stay zero and absent colours are opaque white.
bool CB3DMeshFileLoader::readVertex(ISkinnedMesh::SJoint* joint, s32 flags, s32 setCount, s32 setSize)
{
    f32 position[3];
    f32 normal[3] = {0.0f, 0.0f, 0.0f};
    f32 colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    f32 coords[MAX_TEX_COORD_SETS * MAX_TEX_COORD_SET_SIZE];
    if (!readFloats(position, 3))
        return false;
    if (flags & VERTEX_NORMALS) {
        NormalsInFile = true;
        if (!readFloats(normal, 3))
            return false;
    }
    if ((flags & VERTEX_COLOURS) && !readFloats(colour, 4))
        return false;
    if (!readFloats(coords, static_cast<u32>(setCount * setSize)))
        return false;

    // Sets of a single coordinate are ignored, and of three only the first two are used. The
    // second set starts at setSize, so with size 3 it is taken from coords[3] and coords[4].
    const bool hasFirst = setCount >= 1 && setSize >= 2;
    const bool hasSecond = setCount == 2 && setSize >= 2;
    const core::vector2df first = hasFirst ? core::vector2df(coords[0], coords[1]) : core::vector2df(0.0f, 0.0f);
    const core::vector2df second =
        hasSecond ? core::vector2df(coords[setSize], coords[setSize + 1]) : core::vector2df(0.0f, 0.0f);

    // Vertices are stored already transformed by the joint's global matrix. Normals go through
    // rotateVect, which leaves out the translation; a zero normal stays zero, so makeSmoothNormals
    // can add to it.
    core::vector3df place;
    joint->GlobalMatrix.transformVect(place, core::vector3df(position[0], position[1], position[2]));
    core::vector3df turned;
    joint->GlobalMatrix.rotateVect(turned, core::vector3df(normal[0], normal[1], normal[2]));

    BaseVertices.push_back(video::S3DVertex2TCoords(
        place, turned, colourOf(colour[0], colour[1], colour[2], colour[3]), first, second));
    // -1 means not placed in any buffer yet. Both link arrays grow in step with BaseVertices
    // because one vertex number indexes all three.
    AnimatedVertices_VertexID.push_back(-1);
    AnimatedVertices_BufferID.push_back(-1);
    return true;
}

// Fills one buffer from a list of vertex id triples. For each triangle all ids are checked, then
// the vertices are placed, then the indices are written, so a bad id never leaves part of its
// triangle behind.
bool CB3DMeshFileLoader::readChunkTRIS(SSkinMeshBuffer* buffer, u32 bufferIndex, u32 firstVertex)
{
    s32 brushId;
    if (!readS32(brushId))
        return false;
    SB3dMaterial* brush = brushById(brushId);
    if (brush) {
        loadTextures(*brush);
        buffer->Material = brush->Material;
    }
    buffer->Indices.reserve_more(static_cast<u32>(bytesLeftInChunk() / 4));
    // Entry j names the base vertex behind buffer vertex j, which holds only if the list starts
    // empty with each new buffer.
    BufferVertexSources.clear();

    bool shared = false;
    while (insideChunk()) {
        s32 ids[3];
        if (!readS32(ids[0]) || !readS32(ids[1]) || !readS32(ids[2]))
            return false;
        u32 vertices[3];
        for (u32 k = 0; k < 3; ++k) {
            // Counted from the mesh's first vertex; taken as unsigned, so
            // ids may reach back into earlier meshes but never before the file.
            vertices[k] = static_cast<u32>(ids[k]) + firstVertex;
            // With firstVertex 100, id -10 wraps round to 90 and passes, while -101 becomes
            // 4294967295 and is refused.
            if (vertices[k] >= AnimatedVertices_VertexID.size()) {
                os::Printer::log(ILLEGAL_VERTEX, B3DFile->getFileName(), ELL_ERROR);
                return false;
            }
        }
        for (u32 vertex : vertices)
            if (!placeVertex(buffer, bufferIndex, vertex, brush, shared))
                return false;
        // The links are valid indices only after placeVertex has run for all three. Its limit on
        // the buffer's size is what keeps the cast to u16 from cutting them.
        for (u32 vertex : vertices)
            buffer->Indices.push_back(static_cast<u16>(AnimatedVertices_VertexID[vertex]));
    }
    // Logged once per chunk, however many vertices were shared.
    if (shared)
        os::Printer::log(SHARED_VERTEX, ELL_INFORMATION);
    leaveChunk();
    return true;
}

// Makes sure the vertex has a copy in this buffer and leaves its position there in the link.
// Triangles 0 1 2 and 2 1 3 thus yield four vertices and six indices. Returns false only when a
// further vertex would exceed the buffer's limit.
bool CB3DMeshFileLoader::placeVertex(SSkinMeshBuffer* buffer, u32 bufferIndex, u32 vertex,
                                     const SB3dMaterial* brush, bool& shared)
{
    s32& link = AnimatedVertices_VertexID[vertex];
    s32& bufferLink = AnimatedVertices_BufferID[vertex];
    // A vertex of another buffer is copied into this one; its links keep
    // only the latest buffer.
    if (link != -1 && bufferLink != static_cast<s32>(bufferIndex)) {
        // Weights read afterwards follow the new link, so they move the latest copy and not the
        // earlier ones.
        link = -1;
        bufferLink = -1;
        shared = true;
    }
    if (link != -1)
        return true;
    // Tested after the reuse case above, so a full buffer still accepts triangles made of vertices
    // it already holds.
    if (buffer->getVertexCount() >= MAX_BUFFER_VERTICES) {
        os::Printer::log(BUFFER_TOO_BIG, B3DFile->getFileName(), ELL_ERROR);
        return false;
    }

    const video::S3DVertex2TCoords& base = BaseVertices[vertex];
    // One vertex with a nonzero second coordinate pair switches the whole buffer. The switch must
    // precede the type test below, which picks the array to append to.
    if (base.TCoords2 != core::vector2df(0.0f, 0.0f))
        buffer->MoveTo_2TCoords();
    if (buffer->getVertexType() != video::EVT_STANDARD)
        buffer->Vertices2TCoords.push_back(base);
    else
        buffer->VerticesStandard.push_back(base);
    link = static_cast<s32>(buffer->getVertexCount() - 1);
    bufferLink = static_cast<s32>(bufferIndex);
    BufferVertexSources.push_back(vertex);

    if (!brush)
        return true;
    // Alpha and texture scale are applied to the copy only. BaseVertices keeps the file's values,
    // so another buffer with another brush starts from them and does not scale twice.
    video::S3DVertex* placed = buffer->getVertex(static_cast<u32>(link));
    // A fully opaque vertex takes the brush's alpha; one with alpha 128, say, keeps its own.
    if (placed->Color.getAlpha() == 255)
        placed->Color.setAlpha(alphaByte(brush->alpha));
    if (const SB3dTexture* texture = textureOf(*brush, 0)) {
        placed->TCoords.X *= texture->Xscale;
        placed->TCoords.Y *= texture->Yscale;
    }
    return true;
}

// Adds each triangle's unit normal to its three corners and then normalizes the sums, so large and
// small triangles weigh the same. Faces (0,0,1) and (1,0,0) meeting at a vertex sum to (1,0,1),
// which becomes about (0.707, 0, 0.707). A triangle without area adds zero.
void CB3DMeshFileLoader::makeSmoothNormals(SSkinMeshBuffer* buffer)
{
    const u32 indexCount = buffer->getIndexCount();
    const u16* indices = buffer->getIndices();
    for (u32 i = 0; i + 2 < indexCount; i += 3) {
        const core::vector3df a = *buffer->getPosition(indices[i]);
        const core::vector3df b = *buffer->getPosition(indices[i + 1]);
        const core::vector3df c = *buffer->getPosition(indices[i + 2]);
        core::vector3df face = (b - a).crossProduct(c - a);
        makeUnit(face);
        for (u32 k = 0; k < 3; ++k)
            *buffer->getNormal(indices[i + k]) += face;
    }

    // Written back to the base vertex each buffer vertex was copied from, so
    // that a later buffer sharing it copies the smoothed normal.
    const u32 vertexCount = buffer->getVertexCount();
    for (u32 j = 0; j < vertexCount; ++j) {
        core::vector3df& normal = *buffer->getNormal(j);
        makeUnit(normal);
        if (j < BufferVertexSources.size())
            BaseVertices[BufferVertexSources[j]].Normal = normal;
    }
}

// Animation.

bool CB3DMeshFileLoader::readChunkBONE(ISkinnedMesh::SJoint* joint)
{
    // Vertex ids index the loader's whole vertex list directly; no firstVertex is added as in
    // readChunkTRIS.
    while (insideChunk()) {
        s32 vertex;
        f32 strength;
        if (!readS32(vertex) || !readFloats(&strength, 1))
            return false;
        // The unsigned comparison also drops negative ids. Both values of the record have been
        // read by now, so skipping it keeps the file position on the next one.
        if (static_cast<u32>(vertex) >= AnimatedVertices_VertexID.size()) {
            os::Printer::log(WEIGHT_OUTSIDE, ELL_INFORMATION);
            continue;
        }
        SVertexWeight* weight = AnimatedMesh->createWeight(joint);
        weight->Strength = strength;
        const s32 link = AnimatedVertices_VertexID[static_cast<u32>(vertex)];
        if (link == -1) {
            os::Printer::log(WEIGHT_WITHOUT_LINK, ELL_INFORMATION);
            weight->BufferIndex = 0;
            weight->VertexIndex = 0;
        } else {
            weight->VertexIndex = static_cast<u32>(link);
            weight->BufferIndex = static_cast<u16>(AnimatedVertices_BufferID[static_cast<u32>(vertex)]);
        }
    }
    leaveChunk();
    return true;
}

// One flags word holds for every record of the chunk. With flags 5 a record is a frame, three
// position floats and four rotation floats, 32 bytes, and gives the joint one position key and one
// rotation key.
bool CB3DMeshFileLoader::readChunkKEYS(ISkinnedMesh::SJoint* joint)
{
    s32 flags;
    if (!readS32(flags))
        return false;
    while (insideChunk()) {
        s32 frame;
        f32 position[3];
        f32 scale[3];
        f32 rotation[4];
        // The whole record is read before any key is created, so a truncated one adds none. The
        // order position, scale, rotation is the file's.
        if (!readS32(frame) || ((flags & KEY_POSITION) && !readFloats(position, 3))
            || ((flags & KEY_SCALE) && !readFloats(scale, 3)) || ((flags & KEY_ROTATION) && !readFloats(rotation, 4)))
            return false;
        // Frames are kept as the file numbers them.
        const f32 at = static_cast<f32>(frame);
        if (flags & KEY_POSITION) {
            ISkinnedMesh::SPositionKey* key = AnimatedMesh->createPositionKey(joint);
            key->Frame = at;
            key->Position.set(position[0], position[1], position[2]);
        }
        if (flags & KEY_SCALE) {
            ISkinnedMesh::SScaleKey* key = AnimatedMesh->createScaleKey(joint);
            key->Frame = at;
            key->Scale.set(scale[0], scale[1], scale[2]);
        }
        // Uses the same conversion as the joint's rest rotation in readChunkNODE; the two must
        // stay alike or animated joints would turn the other way.
        if (flags & KEY_ROTATION) {
            ISkinnedMesh::SRotationKey* key = AnimatedMesh->createRotationKey(joint);
            key->Frame = at;
            key->Rotation = fileRotation(rotation);
        }
    }
    leaveChunk();
    return true;
}

// Neither the frame count nor the rate reaches the mesh from here; a chunk too short for the three
// values makes the load fail.
bool CB3DMeshFileLoader::readChunkANIM()
{
    s32 flags;
    s32 frames;
    f32 framesPerSecond;
    if (!readS32(flags) || !readS32(frames) || !readFloats(&framesPerSecond, 1))
        return false;
    leaveChunk();
    return true;
}

} // namespace scene
} // namespace vuz
