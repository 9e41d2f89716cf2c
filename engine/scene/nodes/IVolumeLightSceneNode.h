#pragma once

#include "core/SColor.h"
#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

// A shaft of light: a ground rectangle in the foot colour with strips rising
// from it, fading to the tail colour.
class IVolumeLightSceneNode : public ISceneNode
{
public:
    IVolumeLightSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                          const core::vector3df& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }

    // Its own code, so that a saved scene reloads it as a volume light.
    ESCENE_NODE_TYPE getType() const override { return ESNT_VOLUME_LIGHT; }

    virtual void setSubDivideU(u32 inU) = 0;
    virtual void setSubDivideV(u32 inV) = 0;
    virtual u32 getSubDivideU() const = 0;
    virtual u32 getSubDivideV() const = 0;

    virtual void setFootColour(video::SColor inColour) = 0;
    virtual void setTailColour(video::SColor inColour) = 0;
    virtual video::SColor getFootColour() const = 0;
    virtual video::SColor getTailColour() const = 0;
};

} // namespace scene
} // namespace vuz
