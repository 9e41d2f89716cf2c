#pragma once

#include "scene/CExtensionMeshLoader.h"

namespace vuz {

namespace scene {

// Reads tagged keyframe model files (".md3").
class CMD3MeshFileLoader : public CExtensionMeshLoader
{
public:
    CMD3MeshFileLoader() : CExtensionMeshLoader(".md3") {}
};

} // namespace scene
} // namespace vuz
