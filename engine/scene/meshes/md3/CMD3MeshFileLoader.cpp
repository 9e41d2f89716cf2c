/*
 * Gives the file to a new CAnimatedMeshMD3 and returns that mesh only if loadModelFile accepts it;
 * otherwise the mesh is dropped and the result is null.
 */
#include "scene/meshes/md3/CMD3MeshFileLoader.h"

#include "scene/meshes/md3/CAnimatedMeshMD3.h"

namespace vuz {
namespace scene {

bool CMD3MeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return namesFileExtension(fileName, ".md3");
}

IAnimatedMesh* CMD3MeshFileLoader::createMesh(io::IReadFile* file)
{
    CAnimatedMeshMD3* mesh = new CAnimatedMeshMD3();
    if (mesh->loadModelFile(0, file))
        return mesh;
    mesh->drop();
    return nullptr;
}

} // namespace scene
} // namespace vuz
