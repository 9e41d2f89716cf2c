/*
 * Draws one page of a tab control and saves and restores its number and colours. When read back, a
 * page registers itself with its parent control, through addTab and then setActiveTab, so the
 * control needs no list of its pages beforehand.
 */
#include "gui/CGUITab.h"

#include "gui/CGUITabControl.h"
#include "gui/IGUIEnvironment.h"
#include "io/IAttributes.h"

namespace vuz {
namespace gui {

namespace {

// The caption colour without a skin.
const u32 PLAIN_TEXT_COLOR = 0xFF000000;

} // namespace

CGUITab::CGUITab(s32 number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                 s32 id)
    : IGUITab(environment, parent, id, rectangle), Number(number), DrawBackground(false), BackColor(0),
      TextColor(PLAIN_TEXT_COLOR)
{
    // The skin is asked once, here; TextColor then keeps its value until setTextColor is called.
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    if (skin)
        TextColor = skin->getColor(EGDC_BUTTON_TEXT);
}

void CGUITab::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    if (skin && DrawBackground)
        skin->draw2DRectangle(this, BackColor, AbsoluteRect, &AbsoluteClippingRect);
    IGUIElement::draw();
}

void CGUITab::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addInt("TabNumber", Number, false);
    out->addBool("DrawBackground", DrawBackground, false);
    out->addColor("BackColor", BackColor, false);
    out->addColor("TextColor", TextColor, false);
}

void CGUITab::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    // Has to be set before addTab below, which places the page by this number.
    setNumber(in->getAttributeAsInt("TabNumber"));
    setDrawBackground(in->getAttributeAsBool("DrawBackground"));
    setBackgroundColor(in->getAttributeAsColor("BackColor"));
    setTextColor(in->getAttributeAsColor("TextColor"));

    if (!Parent || Parent->getType() != EGUI_ELEMENT_TAB_CONTROL)
        return;
    CGUITabControl* control = dynamic_cast<CGUITabControl*>(Parent);
    if (!control)
        return;
    // A page already listed is ignored. setActiveTab searches the control's list for the page, so
    // it can only work after this call.
    control->addTab(this);
    if (isVisible())
        control->setActiveTab(this);
}

} // namespace gui
} // namespace vuz
