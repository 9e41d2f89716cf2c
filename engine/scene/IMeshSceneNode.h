#pragma once

#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

class IMesh;

// A node that shows one static mesh.
class IMeshSceneNode : public ISceneNode
{
public:
    IMeshSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                   const core::vector3df& scale)
        : ISceneNode(id, position, rotation, scale)
    {}

    virtual void setMesh(IMesh* mesh) = 0;
    // Borrowed.
    virtual IMesh* getMesh() = 0;
    // Draw with the mesh buffers' own materials instead of the node's copies.
    virtual void setReadOnlyMaterials(bool readonly) = 0;
    virtual bool isReadOnlyMaterials() const = 0;
};

} // namespace scene
} // namespace vuz
