#pragma once

#include "core/IReferenceCounted.h"
#include "core/dimension2d.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace video {

// The screen modes the device offers, sorted, and the desktop mode.
class IVideoModeList : public virtual IReferenceCounted
{
public:
    virtual s32 getVideoModeCount() const = 0;

    // (0, 0) for an index outside the list.
    virtual core::dimension2d<s32> getVideoModeResolution(s32 modeNumber) const = 0;

    // 0 for an index outside the list.
    virtual s32 getVideoModeDepth(s32 modeNumber) const = 0;

    virtual const core::dimension2d<s32>& getDesktopResolution() const = 0;
    virtual s32 getDesktopDepth() const = 0;

    virtual ~IVideoModeList() {}
};

} // namespace video
} // namespace vuz
