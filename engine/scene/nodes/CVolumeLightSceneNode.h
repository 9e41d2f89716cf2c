#pragma once

#include "scene/meshes/CMeshBuffer.h"
#include "scene/nodes/IVolumeLightSceneNode.h"

namespace vuz {
namespace scene {

// A shaft of light drawn as one transparent buffer, lit as from a point
// below the ground, rebuilt whole on every change.
class CVolumeLightSceneNode : public IVolumeLightSceneNode
{
public:
    // The rotation is Euler angles in radians.
    CVolumeLightSceneNode(s32 id, u32 subdivU, u32 subdivV, video::SColor foot, video::SColor tail,
                          const core::vector3df& position, const core::vector3df& rotation,
                          const core::vector3df& scale);
    ~CVolumeLightSceneNode() override;

    // "lpDistance", "subDivideU", "subDivideV", "footColour", "tailColour"
    // and "lightDimension", after the base keys.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // A distance below MIN_DISTANCE counts as MIN_DISTANCE, a subdivision
    // count below 1 as 1; non-finite numbers are refused.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Buffer->getBoundingBox(); }
    // The one buffer's material, whatever i is.
    video::SMaterial& getMaterial(u32) override { return Buffer->Material; }
    u32 getMaterialCount() const override { return 1; }
    // Without a parent; the caller holds the one reference.
    ISceneNode* clone() override;

    // Counts above MAX_SUBDIVISIONS count as MAX_SUBDIVISIONS.
    void setSubDivideU(u32 inU) override;
    void setSubDivideV(u32 inV) override;
    u32 getSubDivideU() const override { return SubdivideU; }
    u32 getSubDivideV() const override { return SubdivideV; }

    void setFootColour(video::SColor inColour) override;
    void setTailColour(video::SColor inColour) override;
    video::SColor getFootColour() const override { return FootColour; }
    video::SColor getTailColour() const override { return TailColour; }

    f32 getLightPointDistance() const { return LPDistance; }
    const core::vector3df& getLightDimensions() const { return LightDimensions; }
    const CMeshBuffer<video::S3DVertex>* getMeshBuffer() const { return Buffer; }

    static constexpr f32 MIN_DISTANCE = 8.0f;
    // Keeps every index within 16 bits and a rebuild, which searches the
    // stored vertices for each new one, quick.
    static constexpr u32 MAX_SUBDIVISIONS = 256;

private:
    void constructLight();
    // Appends the index of an equal stored vertex, or of the vertex itself.
    void addToBuffer(const video::S3DVertex& vertex);

    CMeshBuffer<video::S3DVertex>* Buffer;
    f32 LPDistance;
    u32 SubdivideU;
    u32 SubdivideV;
    video::SColor FootColour;
    video::SColor TailColour;
    core::vector3df LightDimensions;
};

} // namespace scene
} // namespace vuz
