#include "scene/CMD3MeshFileLoader.h"

namespace vuz {
namespace scene {

CMD3MeshFileLoader::CMD3MeshFileLoader()
{}

bool CMD3MeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return hasFileExtension(fileName, ".md3");
}

// The format reader comes with the mesh file formats; until then no file
// gives a mesh, and the manager asks the next loader.
IAnimatedMesh* CMD3MeshFileLoader::createMesh(io::IReadFile*)
{
    return nullptr;
}

} // namespace scene
} // namespace vuz
