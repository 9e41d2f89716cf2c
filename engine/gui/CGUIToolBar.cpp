/*
 * Places a bar across the top of its parent and lays buttons on it from left to right. The
 * constructor settles the bar's top and height once, below the bars it finds there, while each
 * position update stretches the width to the parent again. ButtonX is the cursor that addButton
 * moves along, so the order of the calls is the order on screen.
 */
#include "gui/CGUIToolBar.h"

#include "gui/CGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "video/ITexture.h"

namespace vuz {
namespace gui {

namespace {

// Pixels. The first button starts at BAR_FIRST_BUTTON_X + BAR_BUTTON_GAP.
const s32 BAR_FIRST_BUTTON_X = 5;
const s32 BAR_BUTTON_GAP = 3;
const s32 BAR_BUTTON_TOP = 2;
// Added to an image's or a caption's width, and to an image's height.
const s32 BAR_BUTTON_PADDING = 8;
const s32 BAR_WIDTH_WITHOUT_PARENT = 100;
// The classic skin's sizes, for a bar in an environment without a skin.
const s32 BAR_HEIGHT_WITHOUT_SKIN = 30;
const s32 BAR_BUTTON_WIDTH_WITHOUT_SKIN = 80;

} // namespace

CGUIToolBar::CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : IGUIToolBar(environment, parent, id, rectangle), ButtonX(BAR_FIRST_BUTTON_X)
{
    // The rectangle passed in only reaches the base class; the position set at the end replaces
    // it.
    const s32 width = Parent ? Parent->getAbsolutePosition().getWidth() : BAR_WIDTH_WITHOUT_PARENT;
    const s32 top = topOfFreeArea();
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    const s32 height = skin ? skin->getSize(EGDS_MENU_HEIGHT) : BAR_HEIGHT_WITHOUT_SKIN;
    setRelativePosition(core::rect<s32>(0, top, width, top + height));
}

s32 CGUIToolBar::topOfFreeArea() const
{
    s32 y = 0;
    if (!Parent)
        return y;
    // Kept: absolute edges are compared with values relative to the parent,
    // so bars stack only in a parent at the screen's top left corner.
    const s32 width = Parent->getAbsolutePosition().getWidth();
    // One pass in child order, each match moving y down. With bars at 0 to 30 and 30 to 60, listed
    // in that order, y goes 0, 30, 60.
    for (IGUIElement* child : Parent->getChildren()) {
        // The bar is already among the children here and must not be stacked below itself.
        if (child == this)
            continue;
        const core::rect<s32>& r = child->getAbsolutePosition();
        if (r.UpperLeftCorner.X == 0 && r.UpperLeftCorner.Y <= y && r.LowerRightCorner.X == width)
            y = r.LowerRightCorner.Y;
    }
    return y;
}

bool CGUIToolBar::OnEvent(const SEvent& event)
{
    if (isEnabled() && event.eventType == EET_MOUSE_INPUT_EVENT && event.mouseEvent == EMIE_LMOUSE_PRESSED_DOWN &&
        AbsoluteClippingRect.isPointInside(core::position2d<s32>(event.mouseX, event.mouseY)))
        return true;
    return IGUIElement::OnEvent(event);
}

void CGUIToolBar::updateAbsolutePosition()
{
    // Set before the base call, so that it works from the new width. The vertical edges are left
    // as the constructor set them.
    if (Parent) {
        DesiredRect.UpperLeftCorner.X = 0;
        DesiredRect.LowerRightCorner.X = Parent->getAbsolutePosition().getWidth();
    }
    IGUIElement::updateAbsolutePosition();
}

void CGUIToolBar::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    // Without a skin the buttons are not drawn either, as the base call below is skipped.
    if (!skin)
        return;
    skin->draw3DToolBar(this, AbsoluteRect, &AbsoluteClippingRect);
    IGUIElement::draw();
}

s32 CGUIToolBar::textButtonWidth(const wchar_t* text) const
{
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    IGUIFont* font = skin ? skin->getFont(EGDF_BUTTON) : nullptr;
    // A caption 40 pixels wide gives a button of 48. A null or empty text, or a missing font,
    // falls through to the fixed width.
    if (font && text && *text)
        return font->getDimension(text).Width + BAR_BUTTON_PADDING;
    return skin ? skin->getSize(EGDS_BUTTON_WIDTH) : BAR_BUTTON_WIDTH_WITHOUT_SKIN;
}

IGUIButton* CGUIToolBar::addButton(s32 id, const wchar_t* text, const wchar_t* tooltipText, video::ITexture* img,
                                   video::ITexture* pressedImg, bool isPushButton, bool useAlphaChannel)
{
    // The first button starts at 5 + 3 = 8. With an image 16 wide it ends at 8 + 16 + 8 = 32, and
    // the next one starts at 35.
    ButtonX += BAR_BUTTON_GAP;
    core::rect<s32> r;
    if (img) {
        const core::dimension2d<s32>& size = img->getOriginalSize();
        r = core::rect<s32>(ButtonX, BAR_BUTTON_TOP, ButtonX + size.Width + BAR_BUTTON_PADDING,
                            size.Height + BAR_BUTTON_PADDING);
    } else {
        // As far from the bar's bottom as from its top.
        const s32 bottom = RelativeRect.getHeight() - BAR_BUTTON_TOP;
        // A bar 30 high gives a bottom of 28. In a bar less than 4 high the bottom is held at the
        // top, so the rectangle is empty rather than inverted.
        r = core::rect<s32>(ButtonX, BAR_BUTTON_TOP, ButtonX + textButtonWidth(text),
                            bottom > BAR_BUTTON_TOP ? bottom : BAR_BUTTON_TOP);
    }
    ButtonX = r.LowerRightCorner.X;

    CGUIButton* button = new CGUIButton(Environment, this, id, r, false);
    // Gives up the creator's reference; the bar, as parent, keeps the button alive for the calls
    // below. The caller gets a pointer without a reference of its own.
    button->drop();
    if (text)
        button->setText(text);
    if (tooltipText)
        button->setToolTipText(tooltipText);
    if (img)
        button->setImage(img);
    if (pressedImg)
        button->setPressedImage(pressedImg);
    if (isPushButton)
        button->setIsPushButton(true);
    if (useAlphaChannel)
        button->setUseAlphaChannel(true);
    return button;
}

} // namespace gui
} // namespace vuz
