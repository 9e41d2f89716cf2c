#pragma once

#include "core/SColor.h"
#include "gui/IGUIElement.h"

namespace vuz {

namespace video {
class ITexture;
} // namespace video

namespace gui {

class IGUIFont;
class IGUISpriteBank;

// The states a sprite can be given for. Only up and down are drawn; the
// others are kept for whoever sets them.
enum EGUI_BUTTON_STATE {
    EGBS_BUTTON_UP = 0,
    EGBS_BUTTON_DOWN,
    EGBS_BUTTON_MOUSE_OVER,
    EGBS_BUTTON_MOUSE_OFF,
    EGBS_BUTTON_FOCUSED,
    EGBS_BUTTON_NOT_FOCUSED,
    EGBS_COUNT,
};

// A clickable pane with an optional image, sprite and centred caption. An
// ordinary button is pressed while held and clicks on release; a push button
// toggles with each click.
class IGUIButton : public IGUIElement
{
public:
    IGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_BUTTON, environment, parent, id, rectangle)
    {
    }

    // Used instead of the skin's button font; null goes back to it.
    virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
    // The whole texture; also the pressed image while there is none.
    virtual void setImage(video::ITexture* image = nullptr) = 0;
    virtual void setImage(video::ITexture* image, const core::rect<s32>& pos) = 0;
    virtual void setPressedImage(video::ITexture* image = nullptr) = 0;
    virtual void setPressedImage(video::ITexture* image, const core::rect<s32>& pos) = 0;
    virtual void setSpriteBank(IGUISpriteBank* bank = nullptr) = 0;
    // Without a bank only clears the state's sprite.
    virtual void setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color = video::SColor(255, 255, 255, 255),
                           bool loop = false) = 0;
    virtual void setIsPushButton(bool isPushButton = true) = 0;
    // A change restarts the state's sprite animation.
    virtual void setPressed(bool pressed = true) = 0;
    virtual bool isPressed() const = 0;
    virtual void setUseAlphaChannel(bool useAlphaChannel = true) = 0;
    virtual bool isAlphaChannelUsed() const = 0;
    virtual bool isPushButton() const = 0;
    virtual void setDrawBorder(bool border = true) = 0;
    virtual bool isDrawingBorder() const = 0;
};

} // namespace gui
} // namespace vuz
