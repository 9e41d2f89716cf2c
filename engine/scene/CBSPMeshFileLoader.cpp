#include "scene/CBSPMeshFileLoader.h"

namespace vuz {
namespace scene {

CBSPMeshFileLoader::CBSPMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
    : Manager(manager), FileSystem(fileSystem)
{}

bool CBSPMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return hasFileExtension(fileName, ".bsp");
}

// The format reader comes with the mesh file formats; until then no file
// gives a mesh, and the manager asks the next loader.
IAnimatedMesh* CBSPMeshFileLoader::createMesh(io::IReadFile*)
{
    return nullptr;
}

} // namespace scene
} // namespace vuz
