#include "scene/COBJMeshFileLoader.h"

namespace vuz {
namespace scene {

COBJMeshFileLoader::COBJMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : Manager(manager), FileSystem(fileSystem)
{}

bool COBJMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return hasFileExtension(fileName, ".obj");
}

// The format reader comes with the mesh file formats; until then no file
// gives a mesh, and the manager asks the next loader.
IAnimatedMesh* COBJMeshFileLoader::createMesh(io::IReadFile*)
{
    return nullptr;
}

} // namespace scene
} // namespace vuz
