#include "scene/CVuzMeshFileLoader.h"

namespace vuz {
namespace scene {

CVuzMeshFileLoader::CVuzMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : Manager(manager), FileSystem(fileSystem)
{}

bool CVuzMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return hasFileExtension(fileName, ".vmesh");
}

// The format reader comes with the mesh file formats; until then no file
// gives a mesh, and the manager asks the next loader.
IAnimatedMesh* CVuzMeshFileLoader::createMesh(io::IReadFile*)
{
    return nullptr;
}

} // namespace scene
} // namespace vuz
