#pragma once

#include "core/IReferenceCounted.h"
#include "core/quaternion.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "scene/meshes/IAnimatedMesh.h"

namespace vuz {
namespace scene {

struct SMD3Mesh;

// A named place on a model where another is attached.
struct SMD3QuaterionTag
{
    core::stringc Name;
    core::vector3df Position;
    core::quaternion Rotation;
};

class SMD3QuaterionTagList : public virtual IReferenceCounted
{
public:
    // The first tag of that name, or null.
    SMD3QuaterionTag* get(const core::stringc& name)
    {
        for (u32 i = 0; i < Container.size(); ++i)
            if (Container[i].Name == name)
                return &Container[i];
        return nullptr;
    }
    const SMD3QuaterionTag* get(const core::stringc& name) const
    {
        return const_cast<SMD3QuaterionTagList*>(this)->get(name);
    }

    u32 size() const { return Container.size(); }
    SMD3QuaterionTag& operator[](u32 i) { return Container[i]; }
    const SMD3QuaterionTag& operator[](u32 i) const { return Container[i]; }

    core::array<SMD3QuaterionTag> Container;
};

// A keyframe mesh of surfaces and tags, interpolated between key frames by
// a shift of the frame number.
class IAnimatedMeshMD3 : public IAnimatedMesh
{
public:
    // Loop mode 0 clamps at the loop's end, any other wraps to its start.
    virtual void setInterpolationShift(u32 shift, u32 loopMode) = 0;
    // The tags of a frame, refilled in place; null without a source mesh.
    virtual SMD3QuaterionTagList* getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) = 0;
    virtual SMD3Mesh* getOriginalMesh() = 0;
};

} // namespace scene
} // namespace vuz
