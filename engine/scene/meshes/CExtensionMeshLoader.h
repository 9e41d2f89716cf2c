#pragma once

#include "scene/meshes/IMeshLoader.h"

namespace vuz {
namespace scene {

// A mesh loader that knows its files by their extension before it reads their
// format: it claims them and makes no mesh, so the manager asks the next
// loader. The format loaders derive from it until their readers come.
class CExtensionMeshLoader : public IMeshLoader
{
public:
    explicit CExtensionMeshLoader(const c8* extension) : Extension(extension) {}

    bool isALoadableFileExtension(const c8* fileName) const override
    {
        return hasFileExtension(fileName, Extension);
    }
    IAnimatedMesh* createMesh(io::IReadFile*) override { return nullptr; }

private:
    const c8* Extension;
};

} // namespace scene
} // namespace vuz
