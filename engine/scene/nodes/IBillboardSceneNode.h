#pragma once

#include "scene/ISceneNode.h"
#include "scene/nodes/IBillboard.h"

namespace vuz {
namespace scene {

// The billboard first: a pointer to the node as ISceneNode differs from one
// to the object, so callers convert, never cast through void.
class IBillboardSceneNode : public IBillboard, public ISceneNode
{
public:
    IBillboardSceneNode(s32 id, const core::vector3df& position)
        : ISceneNode(id, position, core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f))
    {
    }
};

} // namespace scene
} // namespace vuz
