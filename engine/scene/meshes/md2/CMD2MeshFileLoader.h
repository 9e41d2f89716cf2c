#pragma once

#include "scene/meshes/IMeshLoader.h"

namespace vuz {
namespace scene {

// Reads keyframe-animated model files (".md2") into keyframe meshes.
class CMD2MeshFileLoader : public IMeshLoader
{
public:
    // Any name with ".md2" in it, case-sensitive.
    bool isALoadableFileExtension(const c8* fileName) const override;
    // A new keyframe mesh, or null when the file is not a sound model file.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;
};

} // namespace scene
} // namespace vuz
