#pragma once

#include "scene/ISceneNode.h"
#include "scene/meshes/CMeshBuffer.h"
#include "video/S3DVertex.h"

namespace vuz {
namespace scene {

// A textured part of a sphere of radius 1000 around the active camera, drawn
// in the sky box pass without depth. Orthogonal cameras see none.
class CSkyDomeSceneNode : public ISceneNode
{
public:
    // horiRes columns around, vertRes rows from the zenith down through
    // spherePercentage half-spheres (its size, at most 2); the texture's v
    // runs from 0 to texturePercentage. A dome without rows is empty, and
    // resolutions whose vertices would pass 16-bit indices are cut to fit.
    CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage, f64 spherePercentage,
                      s32 id);
    ~CSkyDomeSceneNode() override;

    // "HorizontalResolution", "VerticalResolution", "TexturePercentage" and
    // "SpherePercentage", after the base keys.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Missing numbers keep the node's; the dome is rebuilt from the others.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Buffer->getBoundingBox(); }
    // One material whatever i is.
    video::SMaterial& getMaterial(u32) override { return Buffer->getMaterial(); }
    u32 getMaterialCount() const override { return 1; }
    // Its own code, so that a saved scene reloads it as a dome.
    ESCENE_NODE_TYPE getType() const override { return ESNT_SKY_DOME; }

    // Without a parent, with the same shape and material; the caller holds
    // the one reference.
    ISceneNode* clone() override;

    const IMeshBuffer* getMeshBuffer() const { return Buffer; }

private:
    // Replaces the buffer's vertices and indices with the dome of the numbers held.
    void generateMesh();

    CMeshBuffer<video::S3DVertex>* Buffer;
    // As given, before any cut to fit 16-bit indices.
    u32 HorizontalResolution;
    u32 VerticalResolution;
    f64 TexturePercentage;
    f64 SpherePercentage;
};

} // namespace scene
} // namespace vuz
