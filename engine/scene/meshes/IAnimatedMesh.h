#pragma once

#include "scene/meshes/IMesh.h"

namespace vuz {
namespace scene {

// Which reader made an animated mesh; the scene manager's own meshes use
// EAMT_UNKNOWN.
enum E_ANIMATED_MESH_TYPE : s32 {
    EAMT_UNKNOWN = 0,
    EAMT_MD2 = 1,
    EAMT_MD3 = 2,
    EAMT_OBJ = 3,
    EAMT_BSP = 4,
    EAMT_SKINNED = 10,
};

// A mesh with frames, each frame a mesh of its own.
class IAnimatedMesh : public IMesh
{
public:
    virtual u32 getFrameCount() const = 0;

    // The mesh of a frame at a level of detail, within a loop of frames.
    // Borrowed.
    virtual IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) = 0;

    virtual E_ANIMATED_MESH_TYPE getMeshType() const { return EAMT_UNKNOWN; }

    core::stringc getUserProperty() const override { return UserProperty; }

    core::stringc UserProperty;
};

} // namespace scene
} // namespace vuz
