/*
 * Keeps animated meshes under lower-cased names and holds one reference for each entry, taken on
 * adding and dropped on removal. Calls that take a mesh pointer first turn it into an index with
 * find, and the shared helpers accept its -1 as "not there". An index is good only until the next
 * look-up by name, rename or removal, since these can reorder or shift the entries.
 */
#include "scene/meshes/CMeshCache.h"

#include "scene/meshes/IAnimatedMesh.h"

namespace vuz {
namespace scene {

CMeshCache::~CMeshCache()
{
    clear();
}

core::stringc CMeshCache::lowerName(const c8* filename)
{
    core::stringc name(filename);
    name.make_lower();
    return name;
}

// Null is turned away here because remove and the clearing methods use the stored pointer
// untested. Duplicates are not checked: a mesh added twice has two entries and two references.
void CMeshCache::addMesh(const c8* filename, IAnimatedMesh* mesh)
{
    if (!mesh)
        return;
    mesh->grab();
    Meshes.push_back(MeshEntry(lowerName(filename), mesh, filename));
}

s32 CMeshCache::find(const IAnimatedMesh* mesh) const
{
    for (u32 i = 0; i < Meshes.size(); ++i)
        if (Meshes[i].Mesh == mesh)
            return static_cast<s32>(i);
    return -1;
}

// A plain mesh is recognised by being what an entry answers for frame 0; a mesh that an entry
// gives only for a later frame is not found.
s32 CMeshCache::find(const IMesh* mesh) const
{
    for (u32 i = 0; i < Meshes.size(); ++i)
        if (Meshes[i].Mesh && Meshes[i].Mesh->getMesh(0) == mesh)
            return static_cast<s32>(i);
    return -1;
}

void CMeshCache::remove(s32 index)
{
    if (index < 0)
        return;
    // Drop before erasing, as the entry holds the pointer. If this was the last reference, the
    // caller's pointer is dead afterwards.
    Meshes[static_cast<u32>(index)].Mesh->drop();
    Meshes.erase(static_cast<u32>(index));
}

void CMeshCache::removeMesh(const IAnimatedMesh* mesh)
{
    if (mesh)
        remove(find(mesh));
}

void CMeshCache::removeMesh(const IMesh* mesh)
{
    // A null argument would otherwise match an entry whose getMesh(0) answers null and remove it.
    if (mesh)
        remove(find(mesh));
}

s32 CMeshCache::getMeshIndex(const IAnimatedMesh* mesh) const
{
    return find(mesh);
}

s32 CMeshCache::getMeshIndex(const IMesh* mesh) const
{
    return find(mesh);
}

IAnimatedMesh* CMeshCache::getMeshByIndex(u32 index)
{
    return index < Meshes.size() ? Meshes[index].Mesh : nullptr;
}

IAnimatedMesh* CMeshCache::getMeshByFilename(const c8* filename)
{
    // The probe entry carries only a key, which is all that operator< compares.
    const s32 index = Meshes.binary_search(MeshEntry(lowerName(filename)));
    return index < 0 ? nullptr : Meshes[static_cast<u32>(index)].Mesh;
}

const c8* CMeshCache::nameAt(s32 index) const
{
    // The text belongs to the entry, so copy it before the cache changes.
    return index < 0 ? nullptr : Meshes[static_cast<u32>(index)].Name.c_str();
}

const c8* CMeshCache::sourceNameAt(s32 index) const
{
    return index < 0 ? nullptr : Meshes[static_cast<u32>(index)].SourceName.c_str();
}

const c8* CMeshCache::getMeshSourceName(u32 index) const
{
    return index < Meshes.size() ? sourceNameAt(static_cast<s32>(index)) : nullptr;
}

const c8* CMeshCache::getMeshSourceName(const IAnimatedMesh* mesh) const
{
    return sourceNameAt(find(mesh));
}

const c8* CMeshCache::getMeshSourceName(const IMesh* mesh) const
{
    return sourceNameAt(find(mesh));
}

const c8* CMeshCache::getMeshFilename(u32 index) const
{
    return index < Meshes.size() ? nameAt(static_cast<s32>(index)) : nullptr;
}

const c8* CMeshCache::getMeshFilename(const IAnimatedMesh* mesh) const
{
    return nameAt(find(mesh));
}

const c8* CMeshCache::getMeshFilename(const IMesh* mesh) const
{
    return nameAt(find(mesh));
}

bool CMeshCache::rename(s32 index, const c8* filename)
{
    if (index < 0)
        return false;
    // Kept as given, capitals too: such a name is not found by a look-up.
    Meshes[static_cast<u32>(index)].Name = filename;
    Meshes[static_cast<u32>(index)].SourceName = filename;
    // The array cannot notice a key assigned through an element, so its order is marked stale to
    // make sort do the work. The entry's index may differ afterwards.
    Meshes.set_sorted(false);
    Meshes.sort();
    return true;
}

bool CMeshCache::setMeshFilename(u32 index, const c8* filename)
{
    return index < Meshes.size() && rename(static_cast<s32>(index), filename);
}

bool CMeshCache::setMeshFilename(const IAnimatedMesh* mesh, const c8* filename)
{
    return rename(find(mesh), filename);
}

bool CMeshCache::setMeshFilename(const IMesh* mesh, const c8* filename)
{
    return rename(find(mesh), filename);
}

bool CMeshCache::isMeshLoaded(const c8* filename)
{
    return getMeshByFilename(filename) != nullptr;
}

void CMeshCache::clear()
{
    for (u32 i = 0; i < Meshes.size(); ++i)
        Meshes[i].Mesh->drop();
    Meshes.clear();
}

// A count of 1 means that only the cache still holds the mesh. After a removal i stays put,
// because the next entry has moved into that slot. A mesh entered twice has a count of at least 2
// and stays.
void CMeshCache::clearUnusedMeshes()
{
    for (u32 i = 0; i < Meshes.size();) {
        if (Meshes[i].Mesh->getReferenceCount() == 1)
            remove(static_cast<s32>(i));
        else
            ++i;
    }
}

} // namespace scene
} // namespace vuz
