#pragma once

#include "scene/level/IBspLevelMesh.h"
#include "scene/meshes/CMeshBuffer.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

#include <string>
#include <unordered_set>

namespace vuz {

namespace io {
class IFileSystem;
class IReadFile;
} // namespace io

namespace video {
class ITexture;
class IVideoDriver;
} // namespace video

namespace scene {

class ISceneManager;
class SMesh;

// The records of a level file, as they lie in it (little-endian).
struct tBSPLump
{
    s32 offset = 0;
    s32 length = 0;
};

struct tBSPTextureEntry
{
    c8 strName[64];
    s32 flags;
    s32 contents;
};

struct tBSPVertex
{
    f32 vPosition[3];
    f32 vTextureCoord[2];
    f32 vLightmapCoord[2];
    f32 vNormal[3];
    u8 color[4];
};

struct tBSPFace
{
    s32 textureID;
    s32 effect;
    s32 type;
    s32 vertexIndex;
    s32 numOfVerts;
    s32 meshVertIndex;
    s32 numMeshVerts;
    s32 lightmapID;
    s32 lMapCorner[2];
    s32 lMapSize[2];
    f32 lMapPos[3];
    f32 lMapVecs[2][3];
    f32 vNormal[3];
    s32 size[2];
};

struct tBSPLightmap
{
    u8 imageBits[128][128][3];
};

struct tBSPEffect
{
    c8 strName[64];
    s32 brushID;
    s32 unknown;
};

static_assert(sizeof(tBSPTextureEntry) == 72, "level texture record");
static_assert(sizeof(tBSPVertex) == 44, "level vertex record");
static_assert(sizeof(tBSPFace) == 104, "level face record");
static_assert(sizeof(tBSPLightmap) == 49152, "level lightmap record");
static_assert(sizeof(tBSPEffect) == 72, "level effect record");

enum eLumps : s32 {
    kEntities = 0,
    kTextures,
    kPlanes,
    kNodes,
    kLeafs,
    kLeafFaces,
    kLeafBrushes,
    kModels,
    kBrushes,
    kBrushSides,
    kVertices,
    kMeshVerts,
    kShaders,
    kFaces,
    kLightmaps,
    kLightVolumes,
    kVisData,
    kMaxLumps
};

class CBspLevelMesh : public IBspLevelMesh
{
public:
    CBspLevelMesh(io::IFileSystem* fileSystem, ISceneManager* manager);
    ~CBspLevelMesh() override;

    // Reads a whole level; false for a null file or a bad header.
    bool loadFile(io::IReadFile* file);

    u32 getMeshBufferCount() const override { return 0; }
    IMeshBuffer* getMeshBuffer(u32) const override { return nullptr; }
    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
    const core::aabbox3df& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3df& box) override;
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

    u32 getFrameCount() const override { return 1; }
    // Mesh 0, 1 or 2, borrowed; null for any other frame.
    IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
    E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_BSP; }

    void releaseMesh(s32 index) override;
    const bspshader::SShader* getShader(const c8* name, bool fileNameIsValid = true) override;
    const bspshader::SShader* getShader(u32 index) const override;
    const core::array<bspshader::SShader>& getEntityList() override;

    // The working vertex of patch tessellation, in double precision.
    struct S3DVertex2TCoords_64
    {
        f64 Pos[3] = {0.0, 0.0, 0.0};
        f64 Normal[3] = {0.0, 0.0, 0.0};
        f32 Color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        f64 TCoords[2] = {0.0, 0.0};
        f64 TCoords2[2] = {0.0, 0.0};

        void copyto(video::S3DVertex2TCoords& out) const;
    };

    // Tessellates 3 x 3 biquadratic sub-patches into Patch.
    struct SBezier
    {
        CMeshBuffer<video::S3DVertex2TCoords>* Patch = nullptr;
        S3DVertex2TCoords_64 Control[9];
        core::array<S3DVertex2TCoords_64> Column[3];

        void tesselate(s32 level);
    };

    enum eToken : s32 {
        Q3_TOKEN_UNRESOLVED = 0,
        Q3_TOKEN_EOF = 1,
        Q3_TOKEN_START_LIST,
        Q3_TOKEN_END_LIST,
        Q3_TOKEN_ENTITY,
        Q3_TOKEN_TOKEN,
        Q3_TOKEN_EOL,
        Q3_TOKEN_COMMENT,
        Q3_TOKEN_MATH_DIVIDE,
        Q3_TOKEN_MATH_ADD,
        Q3_TOKEN_MATH_MULTIPY
    };

    typedef void (CBspLevelMesh::*tParserCallback)(bspshader::SVarGroupList*& groupList);

private:
    struct STexShader
    {
        video::ITexture* Texture = nullptr;
        s32 ShaderID = -1;
    };

    // Level loading.
    void loadTextures(tBSPLump* lump, io::IReadFile* file);
    void loadLightmaps(tBSPLump* lump, io::IReadFile* file);
    void loadVerts(tBSPLump* lump, io::IReadFile* file);
    void loadFaces(tBSPLump* lump, io::IReadFile* file);
    void loadMeshVerts(tBSPLump* lump, io::IReadFile* file);
    void loadShaders(tBSPLump* lump, io::IReadFile* file);
    // What a level builds within its budget, and the faces it left out.
    struct SBuildBudget
    {
        u64 VertexBudget = 0;
        u64 IndexBudget = 0;
        u64 Vertices = 0;
        u64 Indices = 0;
        u32 Outside = 0;
        u32 Oversized = 0;
        u32 OverBudget = 0;
    };

    void constructMesh(s64 fileSize);
    // Whether the face's geometry fits one buffer and the budget; a face
    // that does not is counted as left out.
    bool admitFace(const tBSPFace& face, SBuildBudget& budget) const;
    void logSkippedFaces(const SBuildBudget& budget) const;
    // Whether the face's texture and the records its geometry uses lie
    // inside their lumps.
    bool faceInsideLumps(const tBSPFace& face) const;
    // The vertices and indices the face adds to its buffer.
    struct SFaceSize
    {
        u64 Vertices;
        u64 Indices;
    };
    SFaceSize faceSize(const tBSPFace& face) const;
    // The buffer of the material with room for the vertices; a full one is
    // followed by another of the same material.
    CMeshBuffer<video::S3DVertex2TCoords>* shaderBuffer(const video::SMaterial& material, u64 vertices);
    void addPolygon(CMeshBuffer<video::S3DVertex2TCoords>* buffer, const tBSPFace& face, s32 takeVertexColor) const;
    // Appends a face's vertices and indices (counted from its first vertex),
    // growing the buffer's arrays geometrically as faces accumulate.
    static void appendFace(CMeshBuffer<video::S3DVertex2TCoords>* buffer,
                           const core::array<video::S3DVertex2TCoords>& vertices, const core::array<u16>& indices);
    // Room for more elements: twice what the array holds when short, so that
    // appending face after face, or sub-patch after sub-patch, copies rarely.
    template <class T>
    static void makeRoom(core::array<T>& array, u32 adding)
    {
        const u32 needed = array.size() + adding;
        if (array.allocated_size() < needed)
            array.reallocate(core::max_(needed, 2 * array.allocated_size()));
    }
    void cleanMesh();
    void calcBoundingBoxes();
    void loadTextures();
    s32 setShaderMaterial(video::SMaterial& material, const tBSPFace* face) const;
    void copy(S3DVertex2TCoords_64* dest, const tBSPVertex* source, s32 takeVertexColor) const;
    void copy(video::S3DVertex2TCoords* dest, const tBSPVertex* source, s32 takeVertexColor) const;
    void createCurvedSurface2(CMeshBuffer<video::S3DVertex2TCoords>* buffer, s32 faceIndex, s32 level,
                              s32 takeVertexColor);

    // Shader library and scripts.
    void loadEntities(tBSPLump* lump, io::IReadFile* file);
    void InitShader();
    void ReleaseShader();
    void ReleaseEntity();
    void parser_parse(const void* data, u32 size, tParserCallback callback);
    void parser_nextToken();
    void scriptcallback_shader(bspshader::SVarGroupList*& groupList);
    void scriptcallback_entity(bspshader::SVarGroupList*& groupList);

    core::array<STexShader> TextureShaders;
    core::array<video::ITexture*> Lightmaps;
    SBezier Bezier;
    s32 PatchLevel = 4;

    tBSPLump Lumps[kMaxLumps];

    tBSPTextureEntry* Textures = nullptr;
    s32 NumTextures = 0;
    tBSPLightmap* LightMaps = nullptr;
    s32 NumLightMaps = 0;
    tBSPVertex* Vertices = nullptr;
    s32 NumVertices = 0;
    tBSPFace* Faces = nullptr;
    s32 NumFaces = 0;
    s32* MeshVerts = nullptr;
    s32 NumMeshVerts = 0;

    SMesh* Meshes[3] = {nullptr, nullptr, nullptr};

    video::IVideoDriver* Driver = nullptr;
    core::stringc LevelName;
    io::IFileSystem* FileSystem = nullptr;
    ISceneManager* SceneManager = nullptr;

    // Parser state.
    const c8* Parser_source = nullptr;
    u32 Parser_sourcesize = 0;
    u32 Parser_index = 0;
    core::stringc Parser_token;
    eToken Parser_tokenresult = Q3_TOKEN_UNRESOLVED;

    core::array<bspshader::SShader> Entities;
    core::array<bspshader::SShader> Shaders;
    // Every script file name tried, found or not; hashed, as a level may
    // name thousands.
    std::unordered_set<std::string> ShaderFiles;
};

} // namespace scene
} // namespace vuz
