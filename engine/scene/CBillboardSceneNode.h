/*
 * Keeps a size, two colours and a bounding box worked out at construction; callers can read the
 * box and the node type, while render draws nothing.
 */
#pragma once

#include "scene/ISceneNode.h"
#include "core/SColor.h"
#include "core/dimension2d.h"

namespace vuz {

namespace scene {

// A rectangle that always faces the camera.
class CBillboardSceneNode : public ISceneNode
{
public:
    CBillboardSceneNode(s32 id, const core::vector3df& position, const core::dimension2d<f32>& size,
                        video::SColor colorTop, video::SColor colorBottom);

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_BILLBOARD; }

protected:
    // Centred on the node's origin and flat in z: a size of 10 by 4 gives x from -5 to 5 and y
    // from -2 to 2.
    core::aabbox3df Box;
    core::dimension2d<f32> Size;
    video::SColor TopColor;
    video::SColor BottomColor;
};

} // namespace scene
} // namespace vuz
