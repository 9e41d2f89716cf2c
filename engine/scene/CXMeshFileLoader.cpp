#include "scene/CXMeshFileLoader.h"

namespace vuz {
namespace scene {

CXMeshFileLoader::CXMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : Manager(manager), FileSystem(fileSystem)
{}

bool CXMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return hasFileExtension(fileName, ".x");
}

// The format reader comes with the mesh file formats; until then no file
// gives a mesh, and the manager asks the next loader.
IAnimatedMesh* CXMeshFileLoader::createMesh(io::IReadFile*)
{
    return nullptr;
}

} // namespace scene
} // namespace vuz
