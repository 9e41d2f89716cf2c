#pragma once

#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "scene/meshes/IMeshLoader.h"
#include "scene/skinned/ISkinnedMesh.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

namespace vuz {

namespace io {
class IReadFile;
} // namespace io

namespace scene {

class CSkinnedMesh;
class ISceneManager;
class SSkinMeshBuffer;

// Reads chunked skinned model files (".b3d") into a CSkinnedMesh: textures,
// brushes, a tree of nodes that become joints, their meshes, weights and
// keys. The manager owns the loader and outlives it, so the loader holds
// neither the manager nor its driver. File reading, brushes and textures
// live in CB3DMeshFileLoader.cpp, nodes, meshes and animation in
// CB3DMeshFileLoaderNodes.cpp.
class CB3DMeshFileLoader : public IMeshLoader
{
public:
    explicit CB3DMeshFileLoader(ISceneManager* manager);
    ~CB3DMeshFileLoader() override;

    // True when ".b3d" occurs anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;
    // A new skinned mesh for the caller, or null when the file cannot be read.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    // Chunks open at once, the file's own included: a deeper file is refused
    // rather than read by ever deeper recursion.
    static constexpr u32 MAX_CHUNK_DEPTH = 128;
    // Buffers index their vertices with 16 bits.
    static constexpr u32 MAX_BUFFER_VERTICES = 65536;

private:
    struct SB3dChunk
    {
        c8 Tag[4];
        // Of the 8-byte header; the end is just behind the contents.
        s64 Start;
        s64 End;
    };

    struct SB3dTexture
    {
        core::stringc Name;
        s32 Flags = 0;
        s32 Blend = 0;
        f32 Xpos = 0.0f;
        f32 Ypos = 0.0f;
        f32 Xscale = 1.0f;
        f32 Yscale = 1.0f;
        f32 Angle = 0.0f;
    };

    struct SB3dMaterial
    {
        video::SMaterial Material;
        f32 red = 1.0f;
        f32 green = 1.0f;
        f32 blue = 1.0f;
        f32 alpha = 1.0f;
        f32 shininess = 0.0f;
        s32 blend = 1;
        s32 fx = 0;
        // Into the texture table, -1 for none: a later texture chunk may
        // grow the table, which would move the entries themselves.
        s32 Textures[4] = {-1, -1, -1, -1};
    };

    // What a chunk walk does with a child chunk it was handed.
    enum E_CHUNK_RESULT { ECR_READ, ECR_FAILED, ECR_UNKNOWN };

    bool load();
    void clearTables();

    // Chunks. Each reader reads whole records while the file position is
    // inside its chunk, then leaves the chunk; child chunks are found only
    // through the headers inside their parent.
    bool enterChunk();
    bool pushChunk(const u8* header, s64 start);
    void leaveChunk() { ChunkStack.erase(ChunkStack.size() - 1); }
    void skipChunk(const c8* message);
    bool insideChunk() const;
    bool tagIs(const c8* tag) const;
    s64 bytesLeftInChunk() const;
    static E_CHUNK_RESULT resultOf(bool read) { return read ? ECR_READ : ECR_FAILED; }

    // Child chunks up to the end of the innermost chunk, each handed to
    // readChild; those it does not know are skipped with the message.
    template <typename ReadChild>
    bool walkChildren(const c8* unknownMessage, ReadChild readChild)
    {
        while (insideChunk()) {
            if (!enterChunk())
                return false;
            const E_CHUNK_RESULT result = readChild();
            if (result == ECR_FAILED)
                return false;
            if (result == ECR_UNKNOWN)
                skipChunk(unknownMessage);
        }
        return true;
    }

    // Reads that stay inside the innermost chunk; false, logged, for one
    // that would leave it.
    bool readBytes(void* out, u32 bytes);
    bool readS32(s32& out);
    bool readFloats(f32* out, u32 count);
    // Up to a zero byte or the innermost chunk's end.
    core::stringc readString();
    // A channel from 0..1: times 255 as an unsigned integer (negative and
    // NaN give 0), low 8 bits.
    static video::SColor colourOf(f32 red, f32 green, f32 blue, f32 alpha);

    E_CHUNK_RESULT readBaseChild();
    bool readChunkTEXS();
    bool readChunkBRUS();
    bool readBrush(u32 textureCount);
    bool readBrushTextures(SB3dMaterial& brush, u32 textureCount);
    static void arrangeTextureSlots(SB3dMaterial& brush, const SB3dTexture* first);
    void chooseMaterial(SB3dMaterial& brush);
    void loadTextures(SB3dMaterial& brush);
    // The brush an id names, or null for -1 and ids past the table.
    SB3dMaterial* brushById(s32 id);
    const SB3dTexture* textureOf(const SB3dMaterial& brush, u32 slot) const;

    bool readChunkNODE(ISkinnedMesh::SJoint* parent);
    E_CHUNK_RESULT readNodeChild(ISkinnedMesh::SJoint* joint);
    bool readChunkMESH(ISkinnedMesh::SJoint* joint);
    E_CHUNK_RESULT readMeshChild(ISkinnedMesh::SJoint* joint, s32 brushId, u32 firstVertex);
    bool readChunkVRTS(ISkinnedMesh::SJoint* joint);
    bool readVertex(ISkinnedMesh::SJoint* joint, s32 flags, s32 setCount, s32 setSize);
    bool readChunkTRIS(SSkinMeshBuffer* buffer, u32 bufferIndex, u32 firstVertex);
    bool placeVertex(SSkinMeshBuffer* buffer, u32 bufferIndex, u32 vertex, const SB3dMaterial* brush,
                     bool& shared);
    void makeSmoothNormals(SSkinMeshBuffer* buffer);
    bool readChunkBONE(ISkinnedMesh::SJoint* joint);
    bool readChunkKEYS(ISkinnedMesh::SJoint* joint);
    bool readChunkANIM();

    core::array<SB3dChunk> ChunkStack;
    core::array<SB3dMaterial> Materials;
    core::array<SB3dTexture> Textures;
    core::array<s32> AnimatedVertices_VertexID;
    core::array<s32> AnimatedVertices_BufferID;
    core::array<video::S3DVertex2TCoords> BaseVertices;
    // For each vertex of the buffer being filled, the base vertex it was
    // copied from: where its smooth normal is written back.
    core::array<u32> BufferVertexSources;

    ISceneManager* SceneManager;
    CSkinnedMesh* AnimatedMesh;
    io::IReadFile* B3DFile;
    s64 FileSize;

    bool NormalsInFile;
    bool ShowWarning;
};

} // namespace scene
} // namespace vuz
