#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {
namespace scene {

// Plays named or numbered animation clips for an animator.
class ITimelineController : public virtual IReferenceCounted
{
public:
    virtual bool setAnimationClip(s32 index) = 0;
    virtual bool setAnimationClip(const c8* name) = 0;
    // -1 when no clip has the name.
    virtual s32 getAnimationClipIndex(const c8* name) = 0;
};

} // namespace scene
} // namespace vuz
