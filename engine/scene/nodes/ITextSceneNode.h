#pragma once

#include "scene/ISceneNode.h"
#include "scene/nodes/IText.h"

namespace vuz {
namespace scene {

// A scene node that shows a text.
class ITextSceneNode : public IText, public ISceneNode
{
public:
    ITextSceneNode(s32 id, const core::vector3df& position)
        : ISceneNode(id, position, core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f))
    {
    }
};

} // namespace scene
} // namespace vuz
