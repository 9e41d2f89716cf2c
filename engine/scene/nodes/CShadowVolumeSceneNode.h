#pragma once

#include "core/vuzArray.h"
#include "scene/nodes/IShadowVolumeSceneNode.h"

namespace vuz {
namespace scene {

// Builds one shadow volume per shadow-casting light near its parent and
// draws them into the stencil buffer in the shadow pass.
class CShadowVolumeSceneNode : public IShadowVolumeSceneNode
{
public:
    // infinity: how far silhouette edges are pushed away from the light.
    // zfail: the volumes get caps and are counted where the depth test fails.
    CShadowVolumeSceneNode(const IMesh* shadowMesh, ISceneNode* parent, ISceneManager* manager, s32 id, bool zfail,
                           f32 infinity);
    ~CShadowVolumeSceneNode() override;

    void OnRegisterSceneNode() override;
    // Draws the volumes of the last update with the parent's transformation.
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_SHADOW_VOLUME; }

    void setShadowMesh(const IMesh* mesh) override;
    void updateShadowVolumes() override;

    // The volumes the last update filled.
    u32 getVolumeCount() const { return VolumesUsed; }

private:
    struct SShadowVolume
    {
        // Triangle corners; storage stays allocated for reuse.
        core::array<core::vector3df> Vertices;
        u32 Count = 0;
    };

    // Copies positions and indices of all buffers into one list each.
    void copyMesh();
    // lightPosition is in the mesh's space.
    void createShadowVolume(const core::vector3df& lightPosition);
    // Collects the edges of the faces turned away from the light, and their
    // caps when asked. Returns the edge count.
    u32 createZPassVolume(u32 faceCount, const core::vector3df& lightPosition, SShadowVolume& volume, bool caps);
    bool readFace(u32 face, u32 corners[3], core::vector3df positions[3]) const;

    core::aabbox3df Box;
    core::array<SShadowVolume> ShadowVolumes;
    core::array<core::vector3df> Vertices;
    // 32-bit, unlike the buffers' indices, so that meshes of more than 65536
    // vertices in all keep their faces.
    core::array<u32> Indices;
    // Pairs of vertex numbers.
    core::array<u32> Edges;
    const IMesh* ShadowMesh;
    u32 IndexCount;
    u32 VertexCount;
    u32 VolumesUsed;
    f32 Infinity;
    bool UseZFailMethod;
};

} // namespace scene
} // namespace vuz
