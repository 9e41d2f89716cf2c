#pragma once

#include "scene/CExtensionMeshLoader.h"

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace scene {

class ISceneManager;

// Reads the engine's own XML mesh files (".vmesh"). The manager owns the loader and
// outlives it, so the loader holds neither the manager nor its file system.
class CVuzMeshFileLoader : public CExtensionMeshLoader
{
public:
    CVuzMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
        : CExtensionMeshLoader(".vmesh"), Manager(manager), FileSystem(fileSystem)
    {}

private:
    ISceneManager* Manager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace vuz
