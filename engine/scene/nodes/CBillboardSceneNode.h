#pragma once

#include "scene/nodes/IBillboardSceneNode.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

namespace vuz {

namespace scene {

// A rectangle that always faces the active camera, shaded from its top
// colour to its bottom colour.
class CBillboardSceneNode : public IBillboardSceneNode
{
public:
    CBillboardSceneNode(s32 id, const core::vector3df& position, const core::dimension2d<f32>& size,
                        video::SColor colorTop, video::SColor colorBottom);

    void setSize(const core::dimension2d<f32>& size) override;
    const core::dimension2d<f32>& getSize() const override { return Size; }
    void setColor(const video::SColor& overallColor) override;
    void setColor(const video::SColor& topColor, const video::SColor& bottomColor) override;
    void getColor(video::SColor& topColor, video::SColor& bottomColor) const override;

    void OnRegisterSceneNode() override;
    // Turns the corners towards the camera; draws them only for non-null
    // user data.
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return 1; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    ESCENE_NODE_TYPE getType() const override { return ESNT_BILLBOARD; }
    // Without a parent and with white shades; the caller holds the one reference.
    ISceneNode* clone() override;

    // As last computed by render.
    const video::S3DVertex* getCorners() const { return Vertices; }

protected:
    core::dimension2d<f32> Size;
    core::aabbox3df Box;
    video::SMaterial Material;
    video::S3DVertex Vertices[4];
    u16 Indices[6];
};

} // namespace scene
} // namespace vuz
