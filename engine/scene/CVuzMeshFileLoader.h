#pragma once

#include "scene/IMeshLoader.h"

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace scene {

class ISceneManager;

// Reads the engine's own XML mesh files (".vmesh"). The manager owns the loader and
// outlives it, so the loader holds neither the manager nor its file system.
class CVuzMeshFileLoader : public IMeshLoader
{
public:
    CVuzMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);

    bool isALoadableFileExtension(const c8* fileName) const override;
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    ISceneManager* Manager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace vuz
