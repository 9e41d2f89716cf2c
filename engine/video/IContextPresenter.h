#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {
namespace video {

// The window system's side of the GL context: whoever made the context shows
// the finished frame, so the driver needs no window-system code of its own.
class IContextPresenter : public virtual IReferenceCounted
{
public:
    virtual ~IContextPresenter() {}

    // Shows the frame drawn so far; false when there is no context to show.
    virtual bool present() = 0;
};

} // namespace video
} // namespace vuz
