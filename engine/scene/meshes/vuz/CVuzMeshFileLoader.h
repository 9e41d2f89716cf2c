#pragma once

#include "core/vuzString.h"
#include "io/IXMLReader.h"
#include "scene/meshes/IMeshLoader.h"

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace video {
class SMaterial;
} // namespace video

namespace scene {

class IMeshBuffer;
class ISceneManager;
class SAnimatedMesh;

// Reads the engine's own XML mesh files into a static mesh: buffers of any
// of the three vertex types with their materials, vertices and indices
// written as text. The manager owns the loader and outlives it, so the loader
// holds neither the manager nor its file system.
class CVuzMeshFileLoader : public IMeshLoader
{
public:
    CVuzMeshFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);

    // Any name with ".xml" or ".vuzmesh" in it.
    bool isALoadableFileExtension(const c8* fileName) const override;
    // Null when the file is no XML or holds no "mesh" element.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    SAnimatedMesh* readMesh(io::IXMLReader* reader);
    IMeshBuffer* readMeshBuffer(io::IXMLReader* reader);
    void readMaterial(io::IXMLReader* reader, video::SMaterial& material);

    ISceneManager* Manager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace vuz
