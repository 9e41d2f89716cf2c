#include "scene/CMD2MeshFileLoader.h"

namespace vuz {
namespace scene {

CMD2MeshFileLoader::CMD2MeshFileLoader()
{}

bool CMD2MeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return hasFileExtension(fileName, ".md2");
}

// The format reader comes with the mesh file formats; until then no file
// gives a mesh, and the manager asks the next loader.
IAnimatedMesh* CMD2MeshFileLoader::createMesh(io::IReadFile*)
{
    return nullptr;
}

} // namespace scene
} // namespace vuz
