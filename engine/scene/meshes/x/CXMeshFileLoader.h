#pragma once

#include "core/matrix4.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "scene/meshes/IMeshLoader.h"
#include "scene/skinned/ISkinnedMesh.h"
#include "video/S3DVertex.h"
#include "core/SColor.h"
#include "video/SMaterial.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace scene {

class CSkinnedMesh;
class ISceneManager;
class SSkinMeshBuffer;

// Reads text and binary scene-description mesh files (".x") into a skinned
// mesh: frames become joints, polygons fans, each material a buffer (more
// than one past 65536 vertices, as 16-bit indices need). The manager owns
// the loader and outlives it, so the loader holds neither the manager nor
// its file system. The file lives in memory only while
// createMesh runs. Tokens and numbers: CXMeshFileLoaderTokens.cpp; frames
// and animation: CXMeshFileLoaderFrames.cpp; meshes and materials:
// CXMeshFileLoaderMeshes.cpp; buffers from parsed meshes: here.
class CXMeshFileLoader : public IMeshLoader
{
public:
    CXMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);
    ~CXMeshFileLoader() override;

    // True when the name ends in ".x", in lower case.
    bool isALoadableFileExtension(const c8* fileName) const override;
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    // One mesh object of the file, until the buffers are built from it.
    struct SXMesh
    {
        core::stringc Name;
        u32 MaxSkinWeightsPerVertex = 0;
        u32 MaxSkinWeightsPerFace = 0;
        u32 BoneCount = 0;
        // Per file face, the indices it became: 3 per triangle of its fan.
        core::array<u32> IndexCountPerFace;
        core::array<SSkinMeshBuffer*> Buffers;
        core::array<video::S3DVertex> Vertices;
        // Three per triangle, into Vertices; not yet range-checked.
        core::array<u32> Indices;
        // One per triangle.
        core::array<u32> FaceMaterialIndices;
        core::array<video::SMaterial> Materials;
        // The joint of the enclosing frame, -1 at the top level.
        s32 AttachedJointID = -1;
        bool HasSkinning = false;
        bool HasVertexColors = false;
        bool HasMaterialList = false;
        // Per weight a skin-weight object made: its joint, and its place in
        // that joint's Weights.
        core::array<u32> WeightJoint;
        core::array<u32> WeightNum;
    };

    // A named top-level material, which mesh material lists refer to.
    struct SXTemplateMaterial
    {
        core::stringc Name;
        video::SMaterial Material;
    };

private:
    bool load(io::IReadFile* file);
    bool readFileIntoMemory(io::IReadFile* file);
    void reset();

    // Top level and frames.
    bool parseFile();
    bool parseDataObject();
    bool parseDataObjectTemplate();
    bool parseDataObjectFrame(ISkinnedMesh::SJoint* parent, u32 depth);
    bool parseFrameChild(const core::stringc& objectName, u32 jointIndex, u32 depth);
    bool parseDataObjectTransformationMatrix(core::matrix4& mat);
    bool parseNewMesh(s32 attachedJoint);
    // The index of the frame's joint: the first of its name, or a new one.
    u32 frameJoint(const core::stringc& name, ISkinnedMesh::SJoint* parent);
    void linkReusedJoint(ISkinnedMesh::SJoint* joint, ISkinnedMesh::SJoint* parent);
    // The index of the first joint of exactly that name, or of a new root joint.
    u32 namedJoint(const core::stringc& name);
    // -1 when no joint has the name.
    s32 findJoint(const core::stringc& name) const;
    // A new joint of that name; its index.
    u32 addJoint(const core::stringc& name, ISkinnedMesh::SJoint* parent);

    // Meshes and what they hold.
    bool parseDataObjectMesh(SXMesh& mesh);
    bool parseMeshFaces(SXMesh& mesh);
    bool parseMeshChild(SXMesh& mesh, const core::stringc& objectName);
    bool parseDataObjectMeshNormals(SXMesh& mesh);
    bool parseDataObjectMeshTextureCoords(SXMesh& mesh);
    bool parseDataObjectMeshVertexColors(SXMesh& mesh);
    bool parseDataObjectMeshMaterialList(SXMesh& mesh);
    void addReferencedMaterial(SXMesh& mesh, const core::stringc& name);
    bool parseDataObjectMaterial(video::SMaterial& material);
    void setMaterialTexture(video::SMaterial& material, const core::stringc& name);
    bool parseDataObjectTextureFilename(core::stringc& texturename);
    bool parseDataObjectSkinMeshHeader(SXMesh& mesh);
    bool parseDataObjectSkinWeights(SXMesh& mesh);

    // Animation.
    bool parseDataObjectAnimationSet();
    bool parseDataObjectAnimation();
    bool parseDataObjectAnimationKey(ISkinnedMesh::SJoint* joint);
    bool readAnimationKeyValue(ISkinnedMesh::SJoint* joint, u32 keyType, f32 time);
    void moveKeys(const ISkinnedMesh::SJoint& from, ISkinnedMesh::SJoint* to);

    // The buffers of a mesh, in order: each one's material, its vertices
    // (into the mesh's, ascending) and its triangles.
    struct SBufferPlan
    {
        std::vector<u32> Material;
        std::vector<std::vector<u32>> Vertices;
        std::vector<std::vector<u32>> Triangles;
    };
    // A vertex in a buffer after the first that holds it.
    struct SVertexCopy
    {
        u32 Vertex;
        u32 Buffer;
        u32 Place;
    };
    // Per mesh vertex, the first buffer holding it (all ones for none) and
    // its place there; the other copies, by vertex.
    struct SVertexPlaces
    {
        std::vector<u32> FirstBuffer;
        std::vector<u32> FirstPlace;
        std::vector<SVertexCopy> Copies;
    };

    // Buffers from a parsed mesh; triangles lists the triangles whose
    // vertices and material exist.
    void buildBuffers(SXMesh& mesh);
    void usableTriangles(const SXMesh& mesh, core::array<u32>& triangles) const;
    void colourFromMaterials(SXMesh& mesh, const core::array<u32>& triangles);
    void splitVerticesByMaterial(SXMesh& mesh, const core::array<u32>& triangles);
    void planBuffers(const SXMesh& mesh, const core::array<u32>& triangles, SBufferPlan& plan) const;
    void fillBuffers(SXMesh& mesh, const SBufferPlan& plan, SVertexPlaces& places);
    void bindWeights(SXMesh& mesh, u32 vertexCount, u32 bufferOffset, const SVertexPlaces& places);
    SVertexWeight& weightOf(const SXMesh& mesh, u32 i);

    // Structure.
    bool readHeadOfDataObject(core::stringc* outname = nullptr);
    bool parseUnknownDataObject();
    bool checkForOneFollowingSemicolons();
    bool checkForTwoFollowingSemicolons();
    bool checkForClosingBrace();
    // A count read from the file that the rest of the file can hold, each
    // item at least numbersPerItem numbers; false, logged, when it cannot.
    bool readCount(u32& count, u32 numbersPerItem, const c8* what);

    // Tokens and numbers.
    core::stringc getNextToken();
    core::stringc getNextBinaryToken();
    bool getNextTokenAsString(core::stringc& out);
    u32 readInt();
    f32 readFloat();
    bool readBinaryNumberListHead(u16 listCode, u32 numberSize);
    void readVector2(core::vector2df& vec);
    void readVector3(core::vector3df& vec);
    // Sixteen numbers in file order and the semicolon after them.
    void readMatrix(core::matrix4& mat);
    bool readRGB(video::SColor& color);
    bool readRGBA(video::SColor& color);
    u16 readBinWord();
    u32 readBinDWord();
    void readUntilEndOfLine();
    void findNextNoneWhiteSpace();
    void findNextNoneWhiteSpaceNumber();
    bool skipComment();
    u32 bytesLeft() const { return static_cast<u32>(End - P); }
    // Every read after this finds the end of the data.
    void runOut(const c8* why);

    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
    CSkinnedMesh* AnimatedMesh;

    bool BinaryFormat;
    // Numbers of the open binary list not read yet.
    u32 BinaryNumCount;

    // The file and one terminating zero, so that no number reader runs past it.
    core::array<c8> Buffer;
    const c8* P;
    const c8* End;

    c8 FloatSize;
    // The folder of the file, with its last separator.
    core::stringc FilePath;

    core::array<SXMesh*> Meshes;
    core::array<SXTemplateMaterial> TemplateMaterials;
    // The first joint of each name, so that files of many frames and
    // weights find their joints without walking them all.
    std::unordered_map<std::string, u32> JointsByName;
};

} // namespace scene
} // namespace vuz
