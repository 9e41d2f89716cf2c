#pragma once

// What the mesh nodes draw as debug data: box colours and arrow meshes.

#include "core/SColor.h"
#include "core/matrix4.h"

namespace vuz {

namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

const video::SColor DEBUG_BOX_COLOR(0xFFFFFFFF);
const video::SColor DEBUG_BUFFER_BOX_COLOR(0xFF8080BE);

class IMesh;
class IMeshBuffer;
class ISceneManager;

// Frame 0 of the named arrow mesh, made or found by the manager's
// addArrowMesh, else loaded by name; null when neither gives one.
IMesh* debugArrowMesh(ISceneManager* manager, const c8* name, video::SColor tailColor, video::SColor headColor,
                      u32 cylinderSegments, u32 coneSegments, f32 height, f32 cylinderHeight, f32 cylinderWidth,
                      f32 coneWidth);

// The arrow of the normals, "__debugnormal".
IMesh* debugNormalArrow(ISceneManager* manager);

// Draws the arrow on every vertex of the buffer, turned from +Y onto the
// vertex normal, each with the world transform space x its placement.
void drawNormalArrows(video::IVideoDriver* driver, const IMeshBuffer* buffer, const IMesh* arrow,
                      const core::matrix4& space);

} // namespace scene
} // namespace vuz
