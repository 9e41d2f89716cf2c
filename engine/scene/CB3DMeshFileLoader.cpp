#include "scene/CB3DMeshFileLoader.h"

namespace vuz {
namespace scene {

CB3DMeshFileLoader::CB3DMeshFileLoader(ISceneManager* manager) : Manager(manager)
{}

bool CB3DMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return hasFileExtension(fileName, ".b3d");
}

// The format reader comes with the mesh file formats; until then no file
// gives a mesh, and the manager asks the next loader.
IAnimatedMesh* CB3DMeshFileLoader::createMesh(io::IReadFile*)
{
    return nullptr;
}

} // namespace scene
} // namespace vuz
