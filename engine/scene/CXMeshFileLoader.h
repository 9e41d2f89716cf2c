#pragma once

#include "scene/CExtensionMeshLoader.h"

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace scene {

class ISceneManager;

// Reads text and binary scene-description mesh files (".x"). The manager owns the loader and
// outlives it, so the loader holds neither the manager nor its file system.
class CXMeshFileLoader : public CExtensionMeshLoader
{
public:
    CXMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
        : CExtensionMeshLoader(".x"), Manager(manager), FileSystem(fileSystem)
    {}

private:
    ISceneManager* Manager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace vuz
