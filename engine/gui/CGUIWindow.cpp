#include "gui/CGUIWindow.h"

#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISpriteBank.h"

namespace vuz {
namespace gui {

namespace {

// Title-bar button width without a skin, in pixels.
const s32 PLAIN_BUTTON_WIDTH = 15;
// Distance of the close button from the window's right edge and of the
// buttons from the top, in pixels.
const s32 BUTTON_RIGHT_MARGIN = 4;
const s32 BUTTON_TOP = 3;
// Gap between two title-bar buttons, in pixels.
const s32 BUTTON_GAP = 2;
// Room the caption leaves for the buttons besides one button's width, in pixels.
const s32 CAPTION_BUTTON_MARGIN = 5;

} // namespace

CGUIWindow::CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : IGUIWindow(environment, parent, id, rectangle), CloseButton(nullptr),
      MinimizeButton(nullptr), MaximizeButton(nullptr)
{
    TitleButtonStyle style = {PLAIN_BUTTON_WIDTH, nullptr, nullptr, video::SColor(0)};
    if (Environment)
        style.skin = Environment->getSkin();
    if (style.skin) {
        style.width = style.skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
        style.bank = style.skin->getSpriteBank();
        style.symbolColor = style.skin->getColor(EGDC_WINDOW_SYMBOL);
    }

    const s32 b = style.width;
    const s32 closeLeft = RelativeRect.getWidth() - BUTTON_RIGHT_MARGIN - b;
    const s32 maximizeLeft = closeLeft - b - BUTTON_GAP;
    const s32 minimizeLeft = maximizeLeft - b - BUTTON_GAP;
    CloseButton = addTitleButton(style, closeLeft, EGDT_WINDOW_CLOSE, L"Close", EGDI_WINDOW_CLOSE, true);
    // It carries the restore look: a window here is never maximized.
    MaximizeButton =
        addTitleButton(style, maximizeLeft, EGDT_WINDOW_RESTORE, L"Restore", EGDI_WINDOW_RESTORE, false);
    MinimizeButton =
        addTitleButton(style, minimizeLeft, EGDT_WINDOW_MINIMIZE, L"Minimize", EGDI_WINDOW_MINIMIZE, false);

    if (MinimizeButton)
        MinimizeButton->grab();
    if (MaximizeButton)
        MaximizeButton->grab();
    if (CloseButton)
        CloseButton->grab();

    setTabGroup(true);
    setTabStop(true);
    setTabOrder(-1);
}

CGUIWindow::~CGUIWindow()
{
    if (MinimizeButton)
        MinimizeButton->drop();
    if (MaximizeButton)
        MaximizeButton->drop();
    if (CloseButton)
        CloseButton->drop();
}

IGUIButton* CGUIWindow::addTitleButton(const TitleButtonStyle& style, s32 left, EGUI_DEFAULT_TEXT toolTip,
                                       const wchar_t* plainToolTip, EGUI_DEFAULT_ICON icon, bool visible)
{
    if (!Environment)
        return nullptr;
    const wchar_t* tip = style.skin ? style.skin->getDefaultText(toolTip) : plainToolTip;
    IGUIButton* button = Environment->addButton(
        core::rect<s32>(left, BUTTON_TOP, left + style.width, BUTTON_TOP + style.width), this, -1, L"", tip);
    if (!visible)
        button->setVisible(false);
    button->setSubElement(true);
    button->setTabStop(false);
    // The buttons keep their distance from the right edge when the window is resized.
    button->setAlignment(EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_UPPER_LEFT,
                         EGUI_ALIGN_UPPER_LEFT);
    if (style.bank) {
        const s32 sprite = static_cast<s32>(style.skin->getIcon(icon));
        button->setSpriteBank(style.bank);
        button->setSprite(EGBS_BUTTON_UP, sprite, style.symbolColor, false);
        button->setSprite(EGBS_BUTTON_DOWN, sprite, style.symbolColor, false);
    }
    return button;
}

bool CGUIWindow::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return IGUIElement::OnEvent(event);
    switch (event.eventType) {
    case EET_GUI_EVENT:
        return onGUIEvent(event);
    case EET_MOUSE_INPUT_EVENT:
        return onMouseEvent(event);
    default:
        return IGUIElement::OnEvent(event);
    }
}

bool CGUIWindow::onGUIEvent(const SEvent& event)
{
    switch (event.GUIEvent.kind) {
    case EGUI_EVENT_FOCUS_LOST:
        Drag.stop();
        return IGUIElement::OnEvent(event);
    case EGUI_EVENT_FOCUSED:
        if (!Parent)
            return false;
        if (contains(event.GUIEvent.caller))
            Parent->bringToFront(this);
        return IGUIElement::OnEvent(event);
    case EGUI_EVENT_BUTTON_CLICKED:
        if (CloseButton && event.GUIEvent.caller == CloseButton)
            return close();
        return IGUIElement::OnEvent(event);
    default:
        return IGUIElement::OnEvent(event);
    }
}

bool CGUIWindow::close()
{
    // The window may leave the tree here while its close button is still in
    // its own handler: both must outlive this call.
    grab();
    const bool keep = sendToParent(EGUI_EVENT_ELEMENT_CLOSED);
    if (!keep)
        remove();
    drop();
    return true;
}

bool CGUIWindow::onMouseEvent(const SEvent& event)
{
    if (!Drag.take(this, event))
        return IGUIElement::OnEvent(event);
    if (event.mouseEvent == EMIE_LMOUSE_PRESSED_DOWN && Parent)
        Parent->bringToFront(this);
    return true;
}

void CGUIWindow::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    // The environment normally always holds a skin; without one only the children draw.
    if (skin) {
        const core::rect<s32> titleBar = skin->draw3DWindowBackground(
            this, true, skin->getColor(EGDC_ACTIVE_BORDER), AbsoluteRect, &AbsoluteClippingRect);
        if (!Text.empty())
            drawCaption(skin, titleBar);
    }
    IGUIElement::draw();
}

void CGUIWindow::drawCaption(IGUISkin* skin, core::rect<s32> titleBar)
{
    titleBar.UpperLeftCorner.X += skin->getSize(EGDS_TEXT_DISTANCE_X);
    titleBar.UpperLeftCorner.Y += skin->getSize(EGDS_TEXT_DISTANCE_Y);
    titleBar.LowerRightCorner.X -= skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + CAPTION_BUTTON_MARGIN;
    if (IGUIFont* font = skin->getFont(EGDF_WINDOW))
        font->draw(Text.c_str(), titleBar, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, &AbsoluteClippingRect);
}

} // namespace gui
} // namespace vuz
