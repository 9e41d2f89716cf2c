#pragma once

#include "video/IMaterialRenderer.h"

namespace vuz {
namespace video {

// The null driver's renderer for every built-in type: sets nothing and reads
// no vertex component.
class CNullMaterialRenderer : public IMaterialRenderer
{
public:
    u32 getVertexAttributeMask() const override { return 0; }
};

} // namespace video
} // namespace vuz
