#pragma once

#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

class IMesh;

// A stencil shadow cast by the mesh of its parent node.
class IShadowVolumeSceneNode : public ISceneNode
{
public:
    IShadowVolumeSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id)
        : ISceneNode(parent, manager, id)
    {
    }

    // Held with a reference; null casts no shadow.
    virtual void setShadowMesh(const IMesh* mesh) = 0;
    // Rebuilds the volumes from the mesh's current vertices and the lights.
    virtual void updateShadowVolumes() = 0;
};

} // namespace scene
} // namespace vuz
