#pragma once

#include "scene/meshes/IMeshLoader.h"

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace scene {

class ISceneManager;

// Reads level files (".bsp") into CBspLevelMesh, and shader scripts
// (".shader") into a level mesh that holds only their shaders. The manager
// owns the loader and outlives it, so the loader holds neither the manager
// nor its file system.
class CBSPMeshFileLoader : public IMeshLoader
{
public:
    CBSPMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
        : Manager(manager), FileSystem(fileSystem)
    {}

    // True when ".bsp" or ".shader" appears anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    ISceneManager* Manager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace vuz
