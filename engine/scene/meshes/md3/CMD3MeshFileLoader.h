#pragma once

#include "scene/meshes/IMeshLoader.h"

namespace vuz {

namespace scene {

// Reads tagged keyframe model files (".md3") into CAnimatedMeshMD3.
class CMD3MeshFileLoader : public IMeshLoader
{
public:
    // True when ".md3" appears anywhere in the name.
    bool isALoadableFileExtension(const c8* fileName) const override;
    IAnimatedMesh* createMesh(io::IReadFile* file) override;
};

} // namespace scene
} // namespace vuz
