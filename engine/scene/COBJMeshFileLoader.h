#pragma once

#include "scene/CExtensionMeshLoader.h"

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace scene {

class ISceneManager;

// Reads text object files (".obj"). The manager owns the loader and
// outlives it, so the loader holds neither the manager nor its file system.
class COBJMeshFileLoader : public CExtensionMeshLoader
{
public:
    COBJMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
        : CExtensionMeshLoader(".obj"), Manager(manager), FileSystem(fileSystem)
    {}

private:
    ISceneManager* Manager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace vuz
