#pragma once

#include "core/vector2d.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "core/vuzMap.h"
#include "core/vuzString.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/IMeshLoader.h"

#include <map>
#include <string>
#include <utility>

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace scene {

class ISceneManager;
class SMesh;

// Reads text object files (".obj") with their material libraries into a
// static mesh: one buffer per material (and per group using it), shared
// corners welded. The manager owns the loader and outlives it, so the loader
// holds neither the manager nor its file system.
class COBJMeshFileLoader : public IMeshLoader
{
public:
    COBJMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);
    ~COBJMeshFileLoader() override;

    // Any name with ".obj" in it.
    bool isALoadableFileExtension(const c8* fileName) const override;
    // Null, with a message, for an empty file or one without a face. A
    // material past what 16-bit indices reach goes on in another buffer.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    // A vertex as the welding table orders it: component by component, so
    // that every vertex met before is found again.
    struct SWeldKey
    {
        bool operator==(const SWeldKey& other) const { return Vertex == other.Vertex; }
        bool operator<(const SWeldKey& other) const;

        video::S3DVertex Vertex;
    };

    // A buffer a material filled before its current one.
    struct SFilledBuffer
    {
        CMeshBuffer<video::S3DVertex>* Buffer;
        bool RecalculateNormals;
    };

    struct SObjMtl
    {
        SObjMtl();
        // Another group's copy: same name and material, no vertices yet.
        SObjMtl(const SObjMtl& other, const core::stringc& group);
        ~SObjMtl();
        SObjMtl& operator=(const SObjMtl&) = delete;

        // The current buffer is full: faces go on in a new one of the same
        // material, welded afresh.
        void startBuffer();

        // Welds the current buffer's vertices.
        core::map<SWeldKey, s32> VertMap;
        CMeshBuffer<video::S3DVertex>* Meshbuffer;
        core::array<SFilledBuffer> Filled;
        core::stringc Name;
        core::stringc Group;
        c8 Illumination;
        // For the current buffer: a corner of its faces came without a normal.
        bool RecalculateNormals;
    };

    // A corner's list indices; -1 where the corner names none.
    struct SCorner
    {
        s32 Position;
        s32 TCoord;
        s32 Normal;
    };

    // One text being read: the current position and the end of the text.
    struct SText
    {
        const c8* Pos;
        const c8* End;
    };

    void readLine(SText& text, SObjMtl*& current, core::stringc& group, bool ignoreGroups,
                  const core::stringc& folder);
    void readFace(SText& text, SObjMtl* material);
    // Whether the face's vertices, those the welding table lacks, fit the
    // current buffer.
    static bool fitsBuffer(const SObjMtl* material, const core::array<video::S3DVertex>& vertices);
    bool parseCorner(const c8* word, SCorner& corner) const;
    void readMTL(const c8* fileName, const core::stringc& folder);
    void readMaterialLine(SText& text, SObjMtl*& current, const core::stringc& folder);
    void readTextures(SText& text, SObjMtl* material, const core::stringc& folder);
    SObjMtl* findMtl(const core::stringc& name, const core::stringc& group);
    void addMaterial(SObjMtl* material);
    SMesh* assembleMesh() const;
    void addBuffer(SMesh* mesh, CMeshBuffer<video::S3DVertex>* buffer, bool recalculateNormals) const;
    void cleanUp();

    ISceneManager* Manager;
    io::IFileSystem* FileSystem;
    core::array<SObjMtl*> Materials;
    // The first material of each name and group, and the last of each name
    // read from a library, so that a file of many groups finds them in
    // logarithmic time.
    std::map<std::pair<std::string, std::string>, SObjMtl*> MaterialsByGroup;
    std::map<std::string, SObjMtl*> LibraryMaterials;
    // Faces with more corners than one buffer holds, left out.
    u32 OversizedFaces = 0;
    core::array<core::vector3df> Positions;
    core::array<core::vector3df> Normals;
    core::array<core::vector2df> TCoords;
};

} // namespace scene
} // namespace vuz
