#pragma once

#include "core/rect.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace video {

class IImage;

// Shows a software image in a window.
class IImagePresenter
{
public:
    virtual ~IImagePresenter() {}

    virtual bool present(IImage* surface, void* windowId, core::rect<s32>* src) = 0;
};

} // namespace video
} // namespace vuz
