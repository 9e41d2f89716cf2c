#pragma once

#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

// A node moved by a whole matrix, from which its position, rotation and scale
// are derived.
class IDummyTransformationSceneNode : public ISceneNode
{
public:
    IDummyTransformationSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                                  const core::vector3df& scale)
        : ISceneNode(id, position, rotation, scale)
    {}

    virtual core::matrix4& getRelativeTransformationMatrix() = 0;
    virtual void setRelativeTransformationMatrix(const core::matrix4& m) = 0;
};

} // namespace scene
} // namespace vuz
