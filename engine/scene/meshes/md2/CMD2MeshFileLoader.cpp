/*
 * Lets a new CAnimatedMeshMD2 parse the file and hands it to the caller only on success; a mesh
 * that fails is dropped and becomes null.
 */
#include "scene/meshes/md2/CMD2MeshFileLoader.h"

#include "scene/meshes/md2/CAnimatedMeshMD2.h"

namespace vuz {
namespace scene {

bool CMD2MeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return namesFileExtension(fileName, ".md2");
}

IAnimatedMesh* CMD2MeshFileLoader::createMesh(io::IReadFile* file)
{
    CAnimatedMeshMD2* mesh = new CAnimatedMeshMD2();
    if (mesh->loadFile(file))
        return mesh;
    mesh->drop();
    return nullptr;
}

} // namespace scene
} // namespace vuz
