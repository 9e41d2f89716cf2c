#pragma once

#include "core/SColor.h"
#include "core/dimension2d.h"
#include "core/vuzTypes.h"

namespace vuz {

namespace video {
class IImage;
class IVideoDriver;
class SMaterial;
} // namespace video

namespace scene {

class IMesh;

// Builds the scene manager's procedural meshes. Each returns a new static
// mesh for the caller, or null when nothing can be built.
class CGeometryCreator
{
public:
    static IMesh* createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY);
    static IMesh* createArrowMesh(u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
                                  f32 width0, f32 width1, video::SColor vtxColor0, video::SColor vtxColor1);
    static IMesh* createTerrainMesh(video::IImage* texture, video::IImage* heightmap,
                                    const core::dimension2d<f32>& stretchSize, f32 maxHeight,
                                    video::IVideoDriver* driver, const core::dimension2d<s32>& defaultVertexBlockSize,
                                    bool debugBorders);
    // A grid of tiles in the XZ plane centred on the origin, raised into
    // sine hills; null when it would need more vertices than a buffer holds.
    static IMesh* createHillPlaneMesh(const core::dimension2d<f32>& tileSize, const core::dimension2d<u32>& tileCount,
                                      video::SMaterial* material, f32 hillHeight,
                                      const core::dimension2d<f32>& countHills,
                                      const core::dimension2d<f32>& textureRepeatCount);
};

} // namespace scene
} // namespace vuz
