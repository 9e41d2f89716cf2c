#include "scene/CWaterSurfaceSceneNode.h"

namespace vuz {
namespace scene {

// Shows the given mesh as it is until the waves, which move a copy of it,
// come with the standard nodes.
CWaterSurfaceSceneNode::CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh, ISceneNode*,
                                               ISceneManager*, s32 id, const core::vector3df& position,
                                               const core::vector3df& rotation, const core::vector3df& scale)
    : CMeshSceneNode(mesh, id, position, core::quaternion(rotation), scale), WaveLength(waveLength),
      WaveSpeed(waveSpeed), WaveHeight(waveHeight)
{}

} // namespace scene
} // namespace vuz
