#pragma once

#include "core/dimension2d.h"
#include "core/vuzArray.h"
#include "gui/ElementDrag.h"
#include "gui/IGUIColorSelectDialog.h"

namespace vuz {

namespace video {
class ITexture;
} // namespace video

namespace gui {

class IGUIButton;
class IGUIEditBox;
class IGUIImage;
class IGUIScrollBar;

// A 350 x 300 dialog centred in its parent: a generated colour ring, seven
// value rows (alpha, red, green, blue, hue, saturation, lightness) each with
// an edit box and a scroll bar, and Close, OK and Cancel. The rows hold no
// colour together: a scroll bar only writes its value into its own row's box,
// and the closing events carry no colour. It can be dragged by its body.
class CGUIColorSelectDialog : public IGUIColorSelectDialog
{
public:
    // The title is the caption; null gives none.
    CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id);
    ~CGUIColorSelectDialog() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;

    // The name the ring's texture has in the driver, shared by every dialog on it.
    static const c8* const RING_TEXTURE_NAME;

protected:
    // Draws the ring into an image supersample times the size, shrinks it to
    // the size with a box filter and registers it in the driver without mip
    // levels. The centre and radius come from the width alone.
    void buildColorRing(const core::dimension2d<s32>& size, s32 supersample);

private:
    struct SBatteryItem
    {
        IGUIEditBox* Edit;
        IGUIScrollBar* Scrollbar;
    };

    void addRing();
    void addRows();
    void addRowText(const wchar_t* text, const core::rect<s32>& rectangle);
    bool onGUIEvent(const SEvent& event);
    bool onMouseEvent(const SEvent& event);
    // Writes the bar's value into the edit box of its row.
    void showScrollValue(const IGUIElement* bar);
    // Sends the closing event (selected or cancelled) and leaves the tree.
    bool close(s32 kind);

    ElementDrag Drag;
    IGUIButton* CloseButton;
    IGUIButton* OkButton;
    IGUIButton* CancelButton;
    core::array<SBatteryItem> Battery;
    IGUIImage* ColorRing;
    // Borrowed from the driver's texture table.
    video::ITexture* ColorRingTexture;
};

} // namespace gui
} // namespace vuz
