#pragma once

#include "gui/IGUIElement.h"

namespace vuz {

namespace video {
class ITexture;
} // namespace video

namespace gui {

class IGUIImage : public IGUIElement
{
public:
    IGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_IMAGE, environment, parent, id, rectangle)
    {
    }

    // Grabs the new texture before dropping the old one; null clears it.
    virtual void setImage(video::ITexture* image) = 0;
    virtual void setUseAlphaChannel(bool use) = 0;
};

} // namespace gui
} // namespace vuz
