#pragma once

#include "scene/ISceneNode.h"
#include "video/SLight.h"

namespace vuz {
namespace scene {

// A node that places one dynamic light in the scene.
class ILightSceneNode : public ISceneNode
{
public:
    ILightSceneNode(s32 id, const core::vector3df& position)
        : ISceneNode(id, position, core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f))
    {
    }

    virtual void setLightData(const video::SLight& light) = 0;
    virtual const video::SLight& getLightData() const = 0;
    virtual video::SLight& getLightData() = 0;
};

} // namespace scene
} // namespace vuz
