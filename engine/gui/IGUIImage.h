#pragma once

#include "core/SColor.h"
#include "gui/IGUIElement.h"

namespace vuz {

namespace video {
class ITexture;
} // namespace video

namespace gui {

// One texture inside the element's rectangle, at its own size or stretched, tinted by a colour.
class IGUIImage : public IGUIElement
{
public:
    IGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_IMAGE, environment, parent, id, rectangle)
    {
    }

    // Holds one reference to the texture; null clears it.
    virtual void setImage(video::ITexture* image) = 0;
    virtual void setColor(video::SColor color) = 0;
    virtual void setScaleImage(bool scale) = 0;
    virtual void setUseAlphaChannel(bool use) = 0;
    virtual bool isImageScaled() const = 0;
    virtual bool isAlphaChannelUsed() const = 0;
};

} // namespace gui
} // namespace vuz
