#pragma once

#include "scene/ISceneNode.h"
#include "core/SColor.h"

namespace vuz {

namespace scene {

// A cone of light faded from the foot colour to the tail colour.
class CVolumeLightSceneNode : public ISceneNode
{
public:
    CVolumeLightSceneNode(s32 id, u32 subdivU, u32 subdivV, video::SColor foot, video::SColor tail,
                          const core::vector3df& position, const core::vector3df& rotation,
                          const core::vector3df& scale);

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_VOLUME_LIGHT; }

protected:
    core::aabbox3df Box;
    u32 SubdivideU;
    u32 SubdivideV;
    video::SColor FootColor;
    video::SColor TailColor;
};

} // namespace scene
} // namespace vuz
