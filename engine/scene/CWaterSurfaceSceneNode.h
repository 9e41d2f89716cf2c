#pragma once

#include "scene/CMeshSceneNode.h"

namespace vuz {
namespace scene {

class ISceneManager;

// A mesh node whose vertices move as waves. It does not join the parent it
// is given: the scene manager adds it.
class CWaterSurfaceSceneNode : public CMeshSceneNode
{
public:
    CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh, ISceneNode* parent,
                           ISceneManager* manager, s32 id, const core::vector3df& position,
                           const core::vector3df& rotation, const core::vector3df& scale);

    ESCENE_NODE_TYPE getType() const override { return ESNT_WATER_SURFACE; }

    f32 getWaveHeight() const { return WaveHeight; }
    f32 getWaveSpeed() const { return WaveSpeed; }
    f32 getWaveLength() const { return WaveLength; }

protected:
    f32 WaveLength;
    f32 WaveSpeed;
    f32 WaveHeight;
};

} // namespace scene
} // namespace vuz
