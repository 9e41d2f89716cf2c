#pragma once

#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "scene/meshes/IMeshCache.h"

namespace vuz {
namespace scene {

// Entries sorted by name lazily: additions go to the end, and a look-up by
// name sorts first, so indices move whenever a look-up or a rename sorts.
class CMeshCache : public IMeshCache
{
public:
    CMeshCache() {}
    CMeshCache(const CMeshCache&) = delete;
    CMeshCache& operator=(const CMeshCache&) = delete;
    ~CMeshCache() override;

    void addMesh(const c8* filename, IAnimatedMesh* mesh) override;
    void removeMesh(const IAnimatedMesh* mesh) override;
    void removeMesh(const IMesh* mesh) override;
    u32 getMeshCount() const override { return Meshes.size(); }
    s32 getMeshIndex(const IAnimatedMesh* mesh) const override;
    s32 getMeshIndex(const IMesh* mesh) const override;
    IAnimatedMesh* getMeshByIndex(u32 index) override;
    IAnimatedMesh* getMeshByFilename(const c8* filename) override;
    const c8* getMeshFilename(u32 index) const override;
    const c8* getMeshFilename(const IAnimatedMesh* mesh) const override;
    const c8* getMeshFilename(const IMesh* mesh) const override;
    const c8* getMeshSourceName(u32 index) const override;
    const c8* getMeshSourceName(const IAnimatedMesh* mesh) const override;
    const c8* getMeshSourceName(const IMesh* mesh) const override;
    bool setMeshFilename(u32 index, const c8* filename) override;
    bool setMeshFilename(const IAnimatedMesh* mesh, const c8* filename) override;
    bool setMeshFilename(const IMesh* mesh, const c8* filename) override;
    bool isMeshLoaded(const c8* filename) override;
    void clear() override;
    void clearUnusedMeshes() override;

private:
    struct MeshEntry
    {
        explicit MeshEntry(const core::stringc& name, IAnimatedMesh* mesh = nullptr, const c8* sourceName = nullptr)
            : Name(name), SourceName(sourceName), Mesh(mesh)
        {
        }

        bool operator<(const MeshEntry& other) const { return Name < other.Name; }

        // The key; the name as given, which only files see.
        core::stringc Name;
        core::stringc SourceName;
        IAnimatedMesh* Mesh;
    };

    // The key the names are entered under.
    static core::stringc lowerName(const c8* filename);
    // First entry of the mesh, or -1.
    s32 find(const IAnimatedMesh* mesh) const;
    s32 find(const IMesh* mesh) const;
    void remove(s32 index);
    const c8* nameAt(s32 index) const;
    const c8* sourceNameAt(s32 index) const;
    bool rename(s32 index, const c8* filename);

    core::array<MeshEntry> Meshes;
};

} // namespace scene
} // namespace vuz
