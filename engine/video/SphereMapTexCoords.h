#pragma once

#include "core/matrix4.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "core/vuzTypes.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace video {

// Software sphere-map texture coordinates, standing in for the texture
// coordinate generation GL ES 1 lacks. Both write end - start coordinates
// (none when end <= start), reading from the first element of each array and
// stepping every pointer by its stride in bytes. The orientation turns the
// result with the screen.

// Reflection of the eye vector about the normal. Without a normal matrix the
// normals go through modelView's 3x3 part and are not normalised.
void computeSphereMapTexCoords(const core::matrix4& modelView, const core::matrix4* normalMatrix, u32 start, u32 end,
                               const core::vector3df* positions, u32 positionStride,
                               const core::vector3df* normals, u32 normalStride, core::vector2d<f32>* out,
                               u32 outStride, E_ORTHO_ORIENTATION orientation);

// The view-space normal's x and y alone.
void computeSimpleSphereMapTexCoords(const core::matrix4& modelView, u32 start, u32 end,
                                     const core::vector3df* normals, u32 normalStride, core::vector2d<f32>* out,
                                     u32 outStride, bool normalize, E_ORTHO_ORIENTATION orientation);

} // namespace video
} // namespace vuz
