#pragma once

#include "scene/IMeshLoader.h"

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace scene {

class ISceneManager;

// Reads text and binary scene-description mesh files (".x"). The manager owns the loader and
// outlives it, so the loader holds neither the manager nor its file system.
class CXMeshFileLoader : public IMeshLoader
{
public:
    CXMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);

    bool isALoadableFileExtension(const c8* fileName) const override;
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    ISceneManager* Manager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace vuz
