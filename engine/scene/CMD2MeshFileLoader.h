#pragma once

#include "scene/IMeshLoader.h"

namespace vuz {

namespace scene {

// Reads keyframe-animated model files (".md2").
class CMD2MeshFileLoader : public IMeshLoader
{
public:
    CMD2MeshFileLoader();

    bool isALoadableFileExtension(const c8* fileName) const override;
    IAnimatedMesh* createMesh(io::IReadFile* file) override;
};

} // namespace scene
} // namespace vuz
