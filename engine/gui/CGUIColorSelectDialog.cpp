#include "gui/CGUIColorSelectDialog.h"

#include "core/vuzMath.h"
#include "gui/DialogParts.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIImage.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUIStaticText.h"
#include "video/CImage.h"
#include "video/IVideoDriver.h"

#include <cmath>
#include <cstring>

namespace vuz {
namespace gui {

namespace {

// The dialog's size, in pixels.
const s32 COLOR_DIALOG_WIDTH = 350;
const s32 COLOR_DIALOG_HEIGHT = 300;

// The ring's image: its side and its upper-left corner in the dialog, in pixels.
const s32 RING_SIDE = 128;
const s32 RING_LEFT = 20;
const s32 RING_TOP = 20;
// Gap between the ring's outer edge and the image's border, in pixels.
const s32 RING_BORDER = 4;
// Radii as fractions of the outer one: the inner edge, where the inner fade
// ends, and where the outer fade starts.
const f32 RING_INNER = 0.5f;
const f32 RING_INNER_FADE_END = 0.55f;
const f32 RING_OUTER_FADE_START = 0.95f;
// Alpha gained per unit of radius fraction in the fades: 255 over 0.05.
const f32 RING_FADE_SLOPE = 5100.0f;

// A row's parts, from the row's upper-left corner, in pixels.
const s32 ROW_LABEL_WIDTH = 15;
const s32 ROW_EDIT_RIGHT = 50;
const s32 ROW_UNIT_LEFT = 52;
const s32 ROW_UNIT_RIGHT = 67;
const s32 ROW_HEIGHT = 20;
const s32 ROW_BAR_LEFT = 70;
const s32 ROW_BAR_RIGHT = 130;
const s32 ROW_BAR_TOP = 4;
const s32 ROW_BAR_BOTTOM = 16;

struct SRowTemplate
{
    const wchar_t* Label;
    const wchar_t* Initial;
    // Null when the value has no unit.
    const wchar_t* Unit;
    // The row's upper-left corner in the dialog.
    s32 X, Y;
    s32 RangeStart, RangeEnd;
};

const SRowTemplate Template[] = {
    {L"A:", L"0", nullptr, 20, 165, 0, 255}, {L"R:", L"0", nullptr, 20, 205, 0, 255},
    {L"G:", L"0", nullptr, 20, 230, 0, 255}, {L"B:", L"0", nullptr, 20, 255, 0, 255},
    {L"H:", L"0", L"\u00B0", 180, 205, 0, 360}, {L"S:", L"0", L"%", 180, 230, 0, 100},
    {L"L:", L"0", L"%", 180, 255, 0, 100},
};
const u32 ROW_COUNT = sizeof(Template) / sizeof(Template[0]);

const f32 RING_TWO_PI = 2.0f * core::PI;
const f32 RING_THIRD_PI = core::PI / 3.0f;

// One channel's share at hue angle h: rising over the first sixth of the
// turn, full up to half of it, falling over the next sixth, then nothing.
f32 hueRamp(f32 h)
{
    while (h < 0.0f)
        h += RING_TWO_PI;
    while (h > RING_TWO_PI)
        h -= RING_TWO_PI;
    if (h < RING_THIRD_PI)
        return h / RING_THIRD_PI;
    if (h < core::PI)
        return 1.0f;
    if (h < 4.0f * core::PI / 3.0f)
        return (4.0f * core::PI / 3.0f - h) / RING_THIRD_PI;
    return 0.0f;
}

// The ring's colour at offset (x, y) from the centre, at distance r and
// radius fraction t: red at the top, turning clockwise through green and
// blue, faded in at the inner edge and out at the outer one.
video::SColor ringColor(s32 x, s32 y, f32 r, f32 t)
{
    f32 angle = std::acos(static_cast<f32>(-x) / r);
    if (y > 0)
        angle = RING_TWO_PI - angle;
    const f32 a = angle - core::PI / 2.0f;
    const u32 red = static_cast<u32>(hueRamp(a + RING_TWO_PI / 3.0f) * 255.0f);
    const u32 green = static_cast<u32>(hueRamp(a) * 255.0f);
    const u32 blue = static_cast<u32>(hueRamp(a - RING_TWO_PI / 3.0f) * 255.0f);
    s32 alpha = 255;
    if (t <= RING_INNER_FADE_END)
        alpha = static_cast<s32>((t - RING_INNER) * RING_FADE_SLOPE);
    if (t >= RING_OUTER_FADE_START)
        alpha = 255 - static_cast<s32>((t - RING_OUTER_FADE_START) * RING_FADE_SLOPE);
    return video::SColor(static_cast<u32>(alpha), red, green, blue);
}

// Transparent grey: the ring's middle and surroundings.
const video::SColor RING_FILL(0, 128, 128, 128);

// Pixels are written as SColor words, the layout the driver uploads 32-bit
// images in; the image's own setPixel packs them the other way round.
void drawRing(video::IImage* image)
{
    const s32 width = image->getDimension().Width;
    const s32 height = image->getDimension().Height;
    const s32 radius = width / 2 - RING_BORDER;
    const s32 centre = width / 2;
    u8* pixels = static_cast<u8*>(image->lock());
    if (!pixels)
        return;
    for (s32 y = -radius; y <= radius; ++y) {
        // A ring wider than the image is tall loses its rows below the image.
        if (centre + y >= height)
            break;
        for (s32 x = -radius; x <= radius; ++x) {
            if (x * x + y * y >= radius * radius)
                continue;
            const f32 r = std::sqrt(static_cast<f32>(x * x + y * y));
            const f32 t = r / static_cast<f32>(radius);
            if (t < RING_INNER)
                continue;
            const u32 word = ringColor(x, y, r, t).color;
            std::memcpy(pixels + static_cast<size_t>(centre + y) * image->getPitch() +
                            static_cast<size_t>(centre + x) * sizeof(u32),
                        &word, sizeof(word));
        }
    }
    image->unlock();
}

} // namespace

const c8* const CGUIColorSelectDialog::RING_TEXTURE_NAME = "#colorring";

CGUIColorSelectDialog::CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment,
                                             IGUIElement* parent, s32 id)
    : IGUIColorSelectDialog(environment, parent, id, dialogRectIn(parent, COLOR_DIALOG_WIDTH, COLOR_DIALOG_HEIGHT)),
      CloseButton(nullptr), OkButton(nullptr), CancelButton(nullptr), ColorRing(nullptr), ColorRingTexture(nullptr)
{
    Text = title ? title : L"";
    if (!Environment)
        return;

    CloseButton = addDialogCloseButton(Environment, this, COLOR_DIALOG_WIDTH);
    addDialogOkAndCancel(Environment, this, COLOR_DIALOG_WIDTH, OkButton, CancelButton);
    addRing();
    addRows();

    // Drawn last and hit first.
    bringToFront(CancelButton);
    bringToFront(OkButton);
}

CGUIColorSelectDialog::~CGUIColorSelectDialog()
{
    if (CloseButton)
        CloseButton->drop();
    if (OkButton)
        OkButton->drop();
    if (CancelButton)
        CancelButton->drop();
    for (u32 i = 0; i < Battery.size(); ++i) {
        Battery[i].Edit->drop();
        Battery[i].Scrollbar->drop();
    }
    if (ColorRing)
        ColorRing->drop();
}

void CGUIColorSelectDialog::addRing()
{
    video::IVideoDriver* driver = Environment->getVideoDriver();
    if (driver) {
        ColorRingTexture = driver->getTexture(RING_TEXTURE_NAME);
        if (!ColorRingTexture)
            buildColorRing(core::dimension2d<s32>(RING_SIDE, RING_SIDE), 1);
    }
    ColorRing = Environment->addImage(ColorRingTexture, core::position2d<s32>(RING_LEFT, RING_TOP), true, this, -1,
                                      nullptr);
    ColorRing->setSubElement(true);
    ColorRing->grab();
}

void CGUIColorSelectDialog::addRows()
{
    for (u32 i = 0; i < ROW_COUNT; ++i) {
        const SRowTemplate& row = Template[i];
        const s32 x = row.X;
        const s32 y = row.Y;
        if (row.Label)
            addRowText(row.Label, core::rect<s32>(x, y, x + ROW_LABEL_WIDTH, y + ROW_HEIGHT));
        if (row.Unit)
            addRowText(row.Unit, core::rect<s32>(x + ROW_UNIT_LEFT, y, x + ROW_UNIT_RIGHT, y + ROW_HEIGHT));

        SBatteryItem item;
        item.Edit = Environment->addEditBox(
            row.Initial, core::rect<s32>(x + ROW_LABEL_WIDTH, y, x + ROW_EDIT_RIGHT, y + ROW_HEIGHT), true, this, -1);
        item.Edit->setSubElement(true);
        item.Edit->grab();

        item.Scrollbar = Environment->addScrollBar(
            true, core::rect<s32>(x + ROW_BAR_LEFT, y + ROW_BAR_TOP, x + ROW_BAR_RIGHT, y + ROW_BAR_BOTTOM), this, -1);
        item.Scrollbar->setSubElement(true);
        item.Scrollbar->setMax(row.RangeEnd - row.RangeStart);
        item.Scrollbar->setSmallStep(1);
        item.Scrollbar->grab();

        Battery.push_back(item);
    }
}

void CGUIColorSelectDialog::addRowText(const wchar_t* text, const core::rect<s32>& rectangle)
{
    Environment->addStaticText(text, rectangle, false, false, this, -1, false)->setSubElement(true);
}

void CGUIColorSelectDialog::buildColorRing(const core::dimension2d<s32>& size, s32 supersample)
{
    video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr;
    if (!driver)
        return;
    const core::dimension2d<s32> drawn(size.Width * supersample, size.Height * supersample);
    video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, drawn);
    // Grey reads the same in either pixel layout.
    image->fill(RING_FILL);
    drawRing(image);

    if (supersample > 1) {
        video::CImage* shrunk = new video::CImage(video::ECF_A8R8G8B8, size);
        image->copyToScalingBoxFilter(shrunk, 0);
        image->drop();
        image = shrunk;
    }

    // The ring is drawn only at its own size: mip levels would be wasted.
    const bool mipMaps = driver->getOption(video::OPTION_TEXTURE_MIPMAPS);
    driver->setOption(video::OPTION_TEXTURE_MIPMAPS, false);
    ColorRingTexture = driver->addTexture(RING_TEXTURE_NAME, image);
    image->drop();
    driver->setOption(video::OPTION_TEXTURE_MIPMAPS, mipMaps);
}

bool CGUIColorSelectDialog::OnEvent(const SEvent& event)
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

bool CGUIColorSelectDialog::onGUIEvent(const SEvent& event)
{
    const IGUIElement* caller = event.GUIEvent.caller;
    switch (event.GUIEvent.kind) {
    case EGUI_EVENT_BUTTON_CLICKED:
        if (caller && (caller == CloseButton || caller == CancelButton))
            return close(EGUI_EVENT_FILE_CHOOSE_CANCELLED);
        if (caller && caller == OkButton)
            return close(EGUI_EVENT_FILE_SELECTED);
        break;
    case EGUI_EVENT_SCROLL_BAR_CHANGED:
        showScrollValue(caller);
        return true;
    case EGUI_EVENT_FOCUS_LOST:
        Drag.stop();
        break;
    default:
        break;
    }
    return IGUIElement::OnEvent(event);
}

void CGUIColorSelectDialog::showScrollValue(const IGUIElement* bar)
{
    for (u32 i = 0; i < Battery.size(); ++i) {
        if (Battery[i].Scrollbar != bar)
            continue;
        const core::stringw value(Battery[i].Scrollbar->getPos() + Template[i].RangeStart);
        Battery[i].Edit->setText(value.c_str());
    }
}

bool CGUIColorSelectDialog::onMouseEvent(const SEvent& event)
{
    if (!Drag.take(this, event))
        return IGUIElement::OnEvent(event);
    if (!Environment)
        return true;
    if (event.mouseEvent == EMIE_LMOUSE_PRESSED_DOWN)
        Environment->setFocus(this);
    else if (event.mouseEvent == EMIE_LMOUSE_LEFT_UP)
        Environment->removeFocus(this);
    return true;
}

bool CGUIColorSelectDialog::close(s32 kind)
{
    // The parent may take the dialog out of the tree while it reports, and the
    // clicked button is still in its own handler: both must outlive this call.
    grab();
    sendToParent(kind);
    remove();
    drop();
    return true;
}

void CGUIColorSelectDialog::draw()
{
    drawFramedDialog(this, Environment ? Environment->getSkin() : nullptr);
}

} // namespace gui
} // namespace vuz
