#pragma once

#include "core/vector2d.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "core/vuzMap.h"
#include "core/vuzString.h"
#include "scene/CMeshBuffer.h"
#include "scene/IMeshLoader.h"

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
    // Null for an empty file, a file without faces or one whose material
    // would need more vertices than 16-bit indices reach.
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

    struct SObjMtl
    {
        SObjMtl();
        // Another group's copy: same name and material, no vertices yet.
        SObjMtl(const SObjMtl& other, const core::stringc& group);
        ~SObjMtl();
        SObjMtl& operator=(const SObjMtl&) = delete;

        core::map<SWeldKey, s32> VertMap;
        CMeshBuffer<video::S3DVertex>* Meshbuffer;
        core::stringc Name;
        core::stringc Group;
        c8 Illumination;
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
    bool readFace(SText& text, SObjMtl* material);
    bool parseCorner(const c8* word, SCorner& corner) const;
    void readMTL(const c8* fileName, const core::stringc& folder);
    void readMaterialLine(SText& text, SObjMtl*& current, const core::stringc& folder);
    void readTextures(SText& text, SObjMtl* material, const core::stringc& folder);
    SObjMtl* findMtl(const core::stringc& name, const core::stringc& group);
    SMesh* assembleMesh() const;
    void cleanUp();

    ISceneManager* Manager;
    io::IFileSystem* FileSystem;
    core::array<SObjMtl*> Materials;
    core::array<core::vector3df> Positions;
    core::array<core::vector3df> Normals;
    core::array<core::vector2df> TCoords;
};

} // namespace scene
} // namespace vuz
