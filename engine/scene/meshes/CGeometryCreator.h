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
// mesh of 16-bit indexed triangle lists for the caller, or null when nothing
// can be built. Counts a buffer cannot index are brought into range, except
// the hill plane's, which refuses them.
class CGeometryCreator
{
public:
    // Poly counts below 2 count as 2; X·Y is kept within 32767.
    static IMesh* createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY);
    // Along +Y from the origin; the top leans by oblique along X.
    static IMesh* createCylinderMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& color,
                                     bool closeTop, f32 oblique);
    static IMesh* createConeMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colorTop,
                                 const video::SColor& colorBottom, f32 oblique);
    // A cylinder of colour 0 with a cone of colour 1 on top, height in all.
    static IMesh* createArrowMesh(u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
                                  f32 width0, f32 width1, video::SColor vtxColor0, video::SColor vtxColor1);
    // One buffer per block of the height image, each with its part of the
    // texture image added to the driver; null without either image.
    static IMesh* createTerrainMesh(video::IImage* texture, video::IImage* heightmap,
                                    const core::dimension2d<f32>& stretchSize, f32 maxHeight,
                                    video::IVideoDriver* driver, const core::dimension2d<s32>& defaultVertexBlockSize,
                                    bool debugBorders);
    // A grid of tiles in the XZ plane centred on the origin, raised into
    // sine hills; null without tiles or when it would need more vertices
    // than a buffer holds.
    static IMesh* createHillPlaneMesh(const core::dimension2d<f32>& tileSize, const core::dimension2d<u32>& tileCount,
                                      video::SMaterial* material, f32 hillHeight,
                                      const core::dimension2d<f32>& countHills,
                                      const core::dimension2d<f32>& textureRepeatCount);
};

} // namespace scene
} // namespace vuz
