#pragma once

#include "scene/CExtensionMeshLoader.h"

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace scene {

class ISceneManager;

// Reads level files with binary space partitions (".bsp"). The manager owns the loader and
// outlives it, so the loader holds neither the manager nor its file system.
class CBSPMeshFileLoader : public CExtensionMeshLoader
{
public:
    CBSPMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem)
        : CExtensionMeshLoader(".bsp"), Manager(manager), FileSystem(fileSystem)
    {}

private:
    ISceneManager* Manager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace vuz
