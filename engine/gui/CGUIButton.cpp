/*
 * Runs a button that is either momentary or a push button that stays down. Key and mouse events
 * arrive in OnEvent, which hands them to onKey and onMouse; these change Pressed through
 * setPressed and report clicks to the parent with sendClick. draw then chooses pane, picture,
 * sprite and caption position from Pressed. Font, sprite bank and textures are reference counted,
 * taken through hold and released in the destructor. Loading sets the pictures through the public
 * setters, so it depends on their side effects and order.
 */
#include "gui/CGUIButton.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUISpriteBank.h"
#include "io/IAttributes.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace gui {

namespace {

// The caption moves down this far while pressed.
const s32 BUTTON_PRESSED_TEXT_OFFSET = 2;

} // namespace

bool CGUIButton::isClickKey(s32 code)
{
    return code == KEY_SPACE || code == KEY_RETURN;
}

core::rect<s32> CGUIButton::wholeTexture(video::ITexture* texture)
{
    const core::dimension2d<s32>& size = texture->getOriginalSize();
    return core::rect<s32>(0, 0, size.Width, size.Height);
}

CGUIButton::CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                       bool noClip)
    : IGUIButton(environment, parent, id, rectangle), Pressed(false), PushButton(false), UseAlphaChannel(false),
      DrawBorder(true), PressTime(0), SpriteBank(nullptr), OverrideFont(nullptr), Image(nullptr),
      PressedImage(nullptr), ImageRect(0, 0, 0, 0), PressedImageRect(0, 0, 0, 0)
{
    // Index -1 marks a state without a sprite, and drawSprite skips it.
    for (ButtonSprite& sprite : Sprites)
        sprite = ButtonSprite{-1, video::SColor(0), false};
    setNotClipped(noClip);
    setTabStop(true);
    setTabOrder(-1);
}

CGUIButton::~CGUIButton()
{
    if (OverrideFont)
        OverrideFont->drop();
    if (Image)
        Image->drop();
    if (PressedImage)
        PressedImage->drop();
    if (SpriteBank)
        SpriteBank->drop();
}

void CGUIButton::setOverrideFont(IGUIFont* font)
{
    hold(OverrideFont, font);
}

// Whatever is set replaces a texture a file named and could not give.
void CGUIButton::setImage(video::ITexture* image)
{
    Kept.forget("Image");
    hold(Image, image);
    // A null image only releases the old one; ImageRect keeps its last value, since there is no
    // texture to measure.
    if (image)
        ImageRect = wholeTexture(image);
    // With no pressed picture yet, the new one serves for both states. Once PressedImage is set, a
    // later call changes only the normal picture.
    if (!PressedImage)
        setPressedImage(Image);
}

void CGUIButton::setImage(video::ITexture* image, const core::rect<s32>& pos)
{
    Kept.forget("Image");
    hold(Image, image);
    ImageRect = pos;
    if (!PressedImage)
        setPressedImage(Image, pos);
}

void CGUIButton::setPressedImage(video::ITexture* image)
{
    Kept.forget("PressedImage");
    hold(PressedImage, image);
    if (image)
        PressedImageRect = wholeTexture(image);
}

void CGUIButton::setPressedImage(video::ITexture* image, const core::rect<s32>& pos)
{
    Kept.forget("PressedImage");
    hold(PressedImage, image);
    PressedImageRect = pos;
}

void CGUIButton::setSpriteBank(IGUISpriteBank* bank)
{
    hold(SpriteBank, bank);
}

// Needs setSpriteBank first: without a bank the index is stored as -1, and the colour and loop
// flag passed in are ignored.
void CGUIButton::setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color, bool loop)
{
    // A state out of range has no record to write.
    const s32 slot = static_cast<s32>(state);
    if (slot < 0 || slot >= EGBS_COUNT)
        return;
    if (SpriteBank)
        Sprites[slot] = ButtonSprite{index, color, loop};
    else
        Sprites[slot].Index = -1;
}

// PressTime is stamped only when the state really changes, so repeated key-down events on a held
// momentary button do not restart its sprite's timing.
void CGUIButton::setPressed(bool pressed)
{
    if (pressed == Pressed)
        return;
    PressTime = os::Timer::getTime();
    Pressed = pressed;
}

void CGUIButton::sendClick()
{
    sendToParent(EGUI_EVENT_BUTTON_CLICKED);
}

bool CGUIButton::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return IGUIElement::OnEvent(event);

    switch (event.eventType) {
    case EET_KEY_INPUT_EVENT:
        return onKey(event);
    case EET_GUI_EVENT:
        // A momentary button that loses focus in mid-press is let go without a click; a push
        // button keeps its state, because there Pressed is its lasting value.
        if (event.GUIEvent.kind == EGUI_EVENT_FOCUS_LOST && event.GUIEvent.caller == this && !PushButton)
            setPressed(false);
        return IGUIElement::OnEvent(event);
    case EET_MOUSE_INPUT_EVENT:
        return onMouse(event);
    default:
        return IGUIElement::OnEvent(event);
    }
}

bool CGUIButton::onKey(const SEvent& event)
{
    if (event.pressedDown && isClickKey(event.keyCode)) {
        // A push button flips as the key goes down, while a momentary one stays down until the key
        // comes up or Escape cancels it.
        setPressed(PushButton ? !Pressed : true);
        return true;
    }
    if (event.pressedDown && Pressed && !PushButton && event.keyCode == KEY_ESCAPE) {
        setPressed(false);
        return true;
    }
    // A release while Pressed is unset, as after Escape, is passed on and sends no click.
    if (!event.pressedDown && Pressed && isClickKey(event.keyCode)) {
        if (!PushButton)
            setPressed(false);
        // Sent last: the handler may remove the button.
        sendClick();
        return true;
    }
    return IGUIElement::OnEvent(event);
}

bool CGUIButton::onMouse(const SEvent& event)
{
    const core::position2d<s32> point(event.mouseX, event.mouseY);
    if (event.mouseEvent == EMIE_LMOUSE_PRESSED_DOWN) {
        // A press outside can still arrive while the button has the focus. Giving the focus up and
        // returning false leaves the press unhandled, and Pressed is not touched.
        if (Environment->hasFocus(this) && !isPointInside(point)) {
            Environment->removeFocus(this);
            return false;
        }
        if (!PushButton)
            setPressed(true);
        Environment->setFocus(this);
        return true;
    }
    if (event.mouseEvent == EMIE_LMOUSE_LEFT_UP) {
        const bool wasPressed = Pressed;
        // Letting go outside cancels a momentary press without a click; a push button stays as it
        // was.
        if (!isPointInside(point)) {
            if (!PushButton)
                setPressed(false);
            return true;
        }
        // wasPressed keeps a release whose press began elsewhere from counting as a click.
        if (!PushButton) {
            setPressed(false);
            if (wasPressed)
                sendClick();
            return true;
        }
        // The mouse flips a push button on release, not on press: if it was down, wasPressed is
        // true and the new state is false. The click goes out afterwards, so a handler that calls
        // isPressed gets the new value.
        setPressed(!wasPressed);
        if (Pressed != wasPressed)
            sendClick();
        return true;
    }
    // The button does not follow the pointer while held.
    return IGUIElement::OnEvent(event);
}

// centre is the middle of the drawn picture. A 20 x 11 source centred on (50, 50) is placed at
// (40, 45), as 11 / 2 gives 5; with shift it goes to (41, 46).
void CGUIButton::drawImage(video::ITexture* texture, const core::rect<s32>& source,
                           const core::position2d<s32>& centre, bool shift)
{
    video::IVideoDriver* driver = Environment->getVideoDriver();
    if (!texture || !driver)
        return;
    core::position2d<s32> pos(centre.X - source.getWidth() / 2, centre.Y - source.getHeight() / 2);
    if (shift) {
        pos.X += 1;
        pos.Y += 1;
    }
    driver->draw2DImage(texture, pos, source, &AbsoluteClippingRect, video::SColor(0xFFFFFFFF), UseAlphaChannel);
}

void CGUIButton::drawSprite(EGUI_BUTTON_STATE state, const core::position2d<s32>& centre)
{
    const ButtonSprite& sprite = Sprites[state];
    // Both the bank and the index are tested, because setSpriteBank(nullptr) leaves the sprite
    // records in place.
    if (!SpriteBank || sprite.Index == -1)
        return;
    SpriteBank->draw2DSprite(static_cast<u32>(sprite.Index), centre, &AbsoluteClippingRect, sprite.Color, PressTime,
                             os::Timer::getTime(), sprite.Loop, true);
}

void CGUIButton::draw()
{
    if (!IsVisible)
        return;

    // Pane and caption colours come from the skin; without one only images and sprites are drawn.
    IGUISkin* skin = Environment->getSkin();
    const core::position2d<s32> centre = AbsoluteRect.getCenter();
    if (!Pressed) {
        if (DrawBorder && skin)
            skin->draw3DButtonPaneStandard(this, AbsoluteRect, &AbsoluteClippingRect);
        drawImage(Image, ImageRect, centre, false);
        drawSprite(EGBS_BUTTON_UP, centre);
    } else {
        if (DrawBorder && skin)
            skin->draw3DButtonPanePressed(this, AbsoluteRect, &AbsoluteClippingRect);
        // The same picture for both states looks pushed in.
        const bool shift = PressedImage == Image && PressedImageRect == ImageRect;
        drawImage(PressedImage, PressedImageRect, centre, shift);
        drawSprite(EGBS_BUTTON_DOWN, centre);
    }

    IGUIFont* font = OverrideFont ? OverrideFont : (skin ? skin->getFont(EGDF_BUTTON) : nullptr);
    if (!Text.empty() && font && skin) {
        core::rect<s32> frame = AbsoluteRect;
        if (Pressed)
            frame.UpperLeftCorner.Y += BUTTON_PRESSED_TEXT_OFFSET;
        font->draw(Text.c_str(), frame, skin->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT), true, true,
                   &AbsoluteClippingRect);
    }

    // The children are drawn last, so they lie over the pane and the caption.
    IGUIElement::draw();
}

void CGUIButton::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addBool("PushButton", PushButton, false);
    // Written only for a push button, to match the read, which starts a momentary button released.
    if (PushButton)
        out->addBool("Pressed", Pressed, false);
    Kept.writeTexture(out, "Image", Image);
    out->addRect("ImageRect", ImageRect, false);
    Kept.writeTexture(out, "PressedImage", PressedImage);
    out->addRect("PressedImageRect", PressedImageRect, false);
    out->addBool("Border", DrawBorder, false);
    out->addBool("UseAlphaChannel", UseAlphaChannel, false);
}

void CGUIButton::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    PushButton = in->getAttributeAsBool("PushButton");
    // Assigned directly, not through setPressed, so loading leaves PressTime alone.
    Pressed = PushButton ? in->getAttributeAsBool("Pressed") : false;

    // A rectangle turned inside out stands for "the whole texture".
    const core::rect<s32> imageRect = in->getAttributeAsRect("ImageRect");
    // The normal picture is set before the pressed one: setImage may fill an empty PressedImage
    // with the same texture, and the pressed setters below then replace that with what the
    // attributes give.
    if (imageRect.isValid())
        setImage(in->getAttributeAsTexture("Image"), imageRect);
    else
        setImage(in->getAttributeAsTexture("Image"));
    const core::rect<s32> pressedRect = in->getAttributeAsRect("PressedImageRect");
    if (pressedRect.isValid())
        setPressedImage(in->getAttributeAsTexture("PressedImage"), pressedRect);
    else
        setPressedImage(in->getAttributeAsTexture("PressedImage"));
    // Runs after the setters, since they forget the kept name of the picture they set; recorded
    // earlier, the name would be lost.
    Kept.keepMissingTexture(in, "Image");
    Kept.keepMissingTexture(in, "PressedImage");

    setDrawBorder(in->getAttributeAsBool("Border"));
    UseAlphaChannel = in->getAttributeAsBool("UseAlphaChannel");
    updateAbsolutePosition();
}

} // namespace gui
} // namespace vuz
