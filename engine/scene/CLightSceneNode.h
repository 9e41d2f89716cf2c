#pragma once

#include "core/SColor.h"
#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

// A dynamic point light: registered in the light pass, it adds one light to
// the driver when drawn.
class CLightSceneNode : public ISceneNode
{
public:
    CLightSceneNode(s32 id, const core::vector3df& position, video::SColorf color, f32 radius);

    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_LIGHT; }

    f32 getRadius() const { return Radius; }

protected:
    core::aabbox3df Box;
    video::SColorf Color;
    f32 Radius;
};

} // namespace scene
} // namespace vuz
