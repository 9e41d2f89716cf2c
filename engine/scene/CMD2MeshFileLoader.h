#pragma once

#include "scene/CExtensionMeshLoader.h"

namespace vuz {

namespace scene {

// Reads keyframe-animated model files (".md2").
class CMD2MeshFileLoader : public CExtensionMeshLoader
{
public:
    CMD2MeshFileLoader() : CExtensionMeshLoader(".md2") {}
};

} // namespace scene
} // namespace vuz
