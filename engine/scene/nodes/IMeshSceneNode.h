#pragma once

#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

class IMesh;

// A node that shows a static mesh.
class IMeshSceneNode : public ISceneNode
{
public:
    IMeshSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                   const core::quaternion& rotation, const core::vector3df& scale)
        : ISceneNode(parent, manager, id, position, rotation, scale)
    {
    }
    IMeshSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                   const core::vector3df& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }

    virtual void setMesh(IMesh* mesh) = 0;
    // Borrowed.
    virtual IMesh* getMesh() = 0;
    // When set, the node draws and reports the mesh buffers' own materials
    // instead of its copies.
    virtual void setReadOnlyMaterials(bool readonly) = 0;
    virtual bool isReadOnlyMaterials() const = 0;
};

} // namespace scene
} // namespace vuz
