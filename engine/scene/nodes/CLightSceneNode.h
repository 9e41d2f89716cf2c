#pragma once

#include "scene/nodes/ILightSceneNode.h"

namespace vuz {
namespace scene {

// Keeps one light record in step with the node's absolute transformation and
// hands it to the driver each time the light pass draws the node.
class CLightSceneNode : public ILightSceneNode
{
public:
    CLightSceneNode(s32 id, const core::vector3df& position, video::SColorf color, f32 radius);

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Attenuation and the cones only when present; a missing radius reads as 0.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_LIGHT; }

    void setLightData(const video::SLight& light) override { LightData = light; }
    const video::SLight& getLightData() const override { return LightData; }
    video::SLight& getLightData() override { return LightData; }

    // A copy without a parent; the caller holds the one reference.
    ISceneNode* clone() override { return clone(nullptr, nullptr); }
    // The same; both arguments are unused.
    virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

private:
    // Follows the absolute transformation: direction, position, box and culling by type.
    void doLightRecalc();
    void drawDebugShape(video::IVideoDriver* driver);

    video::SLight LightData;
    core::aabbox3df Box;
};

} // namespace scene
} // namespace vuz
