#pragma once

#include "scene/nodes/CMeshSceneNode.h"

namespace vuz {
namespace scene {

class ISceneManager;

// A mesh node whose vertices rise and fall in waves. It keeps the mesh it is
// given as the unmoved source and draws a copy, whose heights are rewritten
// at each registration. It does not join the parent it is given: the scene
// manager adds it.
class CWaterSurfaceSceneNode : public CMeshSceneNode
{
public:
    // The copy is made with the manager's mesh manipulator; without one the
    // mesh is shown unmoved. The rotation is Euler angles in radians.
    CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh, ISceneNode* parent,
                           ISceneManager* manager, s32 id, const core::vector3df& position,
                           const core::vector3df& rotation, const core::vector3df& scale);
    ~CWaterSurfaceSceneNode() override;

    // "WaveLength", "WaveSpeed" and "WaveHeight" before the base keys; "Mesh"
    // names the source.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // The wave values, then the base keys; the mesh then held becomes the
    // source of a new copy.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    // Moves the copy, then registers as a mesh node.
    void OnRegisterSceneNode() override;
    ESCENE_NODE_TYPE getType() const override { return ESNT_WATER_SURFACE; }
    // The same waves over the same source, with a copy of its own to move;
    // without a parent.
    ISceneNode* clone() override;

    // A mesh set from outside has no source and is not moved.
    void setMesh(IMesh* mesh) override;

    f32 getWaveHeight() const { return WaveHeight; }
    f32 getWaveSpeed() const { return WaveSpeed; }
    f32 getWaveLength() const { return WaveLength; }
    // The unmoved mesh; null while nothing is animated.
    IMesh* getSourceMesh() const { return OriginalMesh; }

private:
    void animateWaterSurface();
    // Makes the mesh held the source and a copy of it the mesh drawn.
    void copySource(ISceneManager* manager);
    void dropSource();

    f32 WaveLength;
    f32 WaveSpeed;
    f32 WaveHeight;
    IMesh* OriginalMesh;
};

} // namespace scene
} // namespace vuz
