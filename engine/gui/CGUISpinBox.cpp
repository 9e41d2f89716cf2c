#include "gui/CGUISpinBox.h"

#include "core/fast_atof.h"
#include "core/vuzMath.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"

#include <cwchar>
#include <limits>

namespace vuz {
namespace gui {

namespace {

// Width of the buttons without a skin, in pixels.
const s32 PLAIN_SPIN_BUTTON_WIDTH = 16;
// Room for the written value, terminator included, in wide characters.
const s32 VALUE_TEXT_SIZE = 99;
// The most decimals any float fits with into the text: a sign, 39 digits
// before the point, the point and the terminator leave 57.
const s32 MAX_DECIMAL_PLACES = VALUE_TEXT_SIZE - 1 - 41;
// Writes the value with the C library's default of six decimals.
const s32 DEFAULT_DECIMAL_PLACES = -1;

} // namespace

CGUISpinBox::CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : IGUISpinBox(environment, parent, id, rectangle), EditBox(nullptr), ButtonUp(nullptr), ButtonDown(nullptr),
      StepSize(1.f), RangeMin(std::numeric_limits<f32>::lowest()), RangeMax(std::numeric_limits<f32>::max()),
      FormatString(L"%f"), DecimalPlaces(DEFAULT_DECIMAL_PLACES)
{
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    // Wide, so that no size a loaded skin or file holds overflows the sums.
    const s64 b = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : PLAIN_SPIN_BUTTON_WIDTH;
    const s64 w = rectangle.getWidth();
    const s64 h = rectangle.getHeight();
    const s32 buttonsLeft = core::truncateSaturated<s32>(static_cast<f64>(w - b));
    const s32 editRight = core::truncateSaturated<s32>(static_cast<f64>(w - b - 1));
    const s32 half = static_cast<s32>(h / 2);

    ButtonDown = addStepButton(core::rect<s32>(buttonsLeft, half + 1, static_cast<s32>(w), static_cast<s32>(h)),
                               EGUI_ALIGN_CENTER, EGUI_ALIGN_LOWER_RIGHT);
    ButtonUp = addStepButton(core::rect<s32>(buttonsLeft, 0, static_cast<s32>(w), half), EGUI_ALIGN_UPPER_LEFT,
                             EGUI_ALIGN_CENTER);

    IGUISpriteBank* bank = skin ? skin->getSpriteBank() : nullptr;
    if (bank) {
        const video::SColor symbol = skin->getColor(EGDC_WINDOW_SYMBOL);
        const s32 down = static_cast<s32>(skin->getIcon(EGDI_SMALL_CURSOR_DOWN));
        const s32 up = static_cast<s32>(skin->getIcon(EGDI_SMALL_CURSOR_UP));
        ButtonDown->setSpriteBank(bank);
        ButtonDown->setSprite(EGBS_BUTTON_UP, down, symbol, false);
        ButtonDown->setSprite(EGBS_BUTTON_DOWN, down, symbol, false);
        ButtonUp->setSpriteBank(bank);
        ButtonUp->setSprite(EGBS_BUTTON_UP, up, symbol, false);
        ButtonUp->setSprite(EGBS_BUTTON_DOWN, up, symbol, false);
    } else {
        ButtonDown->setText(L"-");
        ButtonUp->setText(L"+");
    }

    // The text goes in as given: neither formatted nor checked until first used.
    EditBox = Environment->addEditBox(text, core::rect<s32>(0, 0, editRight, static_cast<s32>(h)), true, this, -1);
    EditBox->grab();
    EditBox->setSubElement(true);
    EditBox->setAlignment(EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_UPPER_LEFT,
                          EGUI_ALIGN_LOWER_RIGHT);
}

CGUISpinBox::~CGUISpinBox()
{
    ButtonUp->drop();
    ButtonDown->drop();
    EditBox->drop();
}

IGUIButton* CGUISpinBox::addStepButton(const core::rect<s32>& rectangle, EGUI_ALIGNMENT top, EGUI_ALIGNMENT bottom)
{
    IGUIButton* button = Environment->addButton(rectangle, this, -1);
    button->grab();
    button->setSubElement(true);
    button->setTabStop(false);
    // The buttons keep to the right edge; the half line between them follows the height.
    button->setAlignment(EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT, top, bottom);
    return button;
}

bool CGUISpinBox::OnEvent(const SEvent& event)
{
    if (!isEnabled() || event.eventType != EET_GUI_EVENT)
        return IGUIElement::OnEvent(event);

    const IGUIElement* caller = event.GUIEvent.caller;
    if (event.GUIEvent.kind == EGUI_EVENT_BUTTON_CLICKED && (caller == ButtonUp || caller == ButtonDown)) {
        setValue(caller == ButtonUp ? getValue() + StepSize : getValue() - StepSize);
        sendToParent(EGUI_EVENT_SPIN_BOX_CHANGED);
        return true;
    }
    if (event.GUIEvent.kind == EGUI_EVENT_EDIT_BOX_ENTER && caller == EditBox) {
        // Typing is checked only when Return confirms it; the parent hears of it even unchanged.
        verifyValueRange();
        sendToParent(EGUI_EVENT_SPIN_BOX_CHANGED);
        return true;
    }
    return IGUIElement::OnEvent(event);
}

void CGUISpinBox::setText(const wchar_t* text)
{
    EditBox->setText(text);
    setValue(getValue());
}

const wchar_t* CGUISpinBox::getText() const
{
    return EditBox->getText();
}

f32 CGUISpinBox::getValue() const
{
    // Wide characters keep their low byte, as every number reader of the engine reads text.
    const core::stringc narrow(EditBox->getText());
    return core::fast_atof(narrow.c_str());
}

void CGUISpinBox::writeValue(f32 value)
{
    wchar_t text[VALUE_TEXT_SIZE];
    if (std::swprintf(text, VALUE_TEXT_SIZE, FormatString.c_str(), static_cast<f64>(value)) < 0)
        text[0] = L'\0';
    EditBox->setText(text);
}

void CGUISpinBox::setValue(f32 value)
{
    writeValue(value);
    verifyValueRange();
}

void CGUISpinBox::setRange(f32 min, f32 max)
{
    RangeMin = min;
    RangeMax = max < min ? min : max;
    verifyValueRange();
}

void CGUISpinBox::setDecimalPlaces(s32 places)
{
    if (places < DEFAULT_DECIMAL_PLACES)
        places = DEFAULT_DECIMAL_PLACES;
    if (places > MAX_DECIMAL_PLACES)
        places = MAX_DECIMAL_PLACES;
    DecimalPlaces = places;
    if (places == DEFAULT_DECIMAL_PLACES) {
        FormatString = L"%f";
    } else {
        FormatString = L"%.";
        FormatString += core::stringw(places);
        FormatString += L"f";
    }
    setValue(getValue());
}

void CGUISpinBox::verifyValueRange()
{
    // One correction, not checked again: a bound that reads back outside the
    // range once written (0.14 with one decimal) would otherwise correct forever.
    const f32 value = getValue();
    if (value < RangeMin)
        writeValue(RangeMin);
    else if (value > RangeMax)
        writeValue(RangeMax);
}

void CGUISpinBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    // The element's own text is unused: the value lives in the edit box.
    out->setAttribute("Caption", getText());
    out->addFloat("Min", RangeMin, false);
    out->addFloat("Max", RangeMax, false);
    out->addFloat("Step", StepSize, false);
    out->addInt("DecimalPlaces", DecimalPlaces, false);
}

void CGUISpinBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    setRange(in->getAttributeAsFloat("Min"), in->getAttributeAsFloat("Max"));
    setStepSize(in->getAttributeAsFloat("Step"));
    setDecimalPlaces(in->getAttributeAsInt("DecimalPlaces"));
}

} // namespace gui
} // namespace vuz
