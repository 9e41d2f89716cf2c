#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzString.h"

namespace vuz {
namespace scene {

class IAnimatedMesh;
class IMesh;

// The scene manager's meshes by file name, so that asking twice for a name
// gives the same mesh. Names are compared in small letters; each entry keeps
// the name as it was given too, which is the one files are written with. A
// plain mesh stands for the animated mesh whose frame 0 it is.
class IMeshCache : public virtual IReferenceCounted
{
public:
    ~IMeshCache() override {}

    // Takes a reference on the mesh; null meshes are not entered.
    virtual void addMesh(const c8* filename, IAnimatedMesh* mesh) = 0;

    // Drops the cache's reference and forgets the first entry of the mesh.
    virtual void removeMesh(const IAnimatedMesh* mesh) = 0;
    virtual void removeMesh(const IMesh* mesh) = 0;

    virtual u32 getMeshCount() const = 0;

    // -1 when the mesh is not entered.
    virtual s32 getMeshIndex(const IAnimatedMesh* mesh) const = 0;
    virtual s32 getMeshIndex(const IMesh* mesh) const = 0;

    // Borrowed; null past the end.
    virtual IAnimatedMesh* getMeshByIndex(u32 index) = 0;
    // Borrowed; null when no entry has the name.
    virtual IAnimatedMesh* getMeshByFilename(const c8* filename) = 0;

    // The key: in small letters, unless a rename gave it capitals. Valid
    // until the entry changes; null when there is no such entry.
    virtual const c8* getMeshFilename(u32 index) const = 0;
    virtual const c8* getMeshFilename(const IAnimatedMesh* mesh) const = 0;
    virtual const c8* getMeshFilename(const IMesh* mesh) const = 0;

    // The name as it was given, which finds the file again on a disk that
    // tells case apart. Valid and null as above.
    virtual const c8* getMeshSourceName(u32 index) const = 0;
    virtual const c8* getMeshSourceName(const IAnimatedMesh* mesh) const = 0;
    virtual const c8* getMeshSourceName(const IMesh* mesh) const = 0;

    // Renames an entry, letters kept as given; false when there is no such entry.
    virtual bool setMeshFilename(u32 index, const c8* filename) = 0;
    virtual bool setMeshFilename(const IAnimatedMesh* mesh, const c8* filename) = 0;
    virtual bool setMeshFilename(const IMesh* mesh, const c8* filename) = 0;

    virtual bool isMeshLoaded(const c8* filename) = 0;

    // Drops every mesh.
    virtual void clear() = 0;
    // Drops the meshes nobody but the cache holds.
    virtual void clearUnusedMeshes() = 0;
};

// The name a cache holds the mesh under (IMesh or IAnimatedMesh), as it was
// given: the one a scene file names it by. Empty without cache or mesh, or for
// a mesh not entered.
template <class Mesh>
core::stringc cachedMeshName(const IMeshCache* cache, const Mesh* mesh)
{
    const c8* name = cache && mesh ? cache->getMeshSourceName(mesh) : nullptr;
    return name ? name : "";
}

} // namespace scene
} // namespace vuz
