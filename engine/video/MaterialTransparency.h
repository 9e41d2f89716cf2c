#pragma once

#include "video/IMaterialRenderer.h"
#include "video/IVideoDriver.h"
#include "video/SMaterial.h"

namespace vuz {
namespace video {

// Whether the driver's renderer of the material's type blends; a type
// without a renderer, or no driver, counts as solid.
inline bool isTransparentMaterial(IVideoDriver* driver, const SMaterial& material)
{
    const IMaterialRenderer* renderer = driver ? driver->getMaterialRenderer(material.getMaterialType()) : nullptr;
    return renderer && renderer->isTransparent();
}

} // namespace video
} // namespace vuz
