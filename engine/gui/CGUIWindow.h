#pragma once

#include "core/SColor.h"
#include "gui/ElementDrag.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIWindow.h"

namespace vuz {
namespace gui {

class IGUISpriteBank;

// Dragged by a press anywhere that no child takes; closed by its close button
// unless the parent takes the element-closed event. What it does not use goes
// to the parent (the element's own passing on).
class CGUIWindow : public IGUIWindow
{
public:
    CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
    ~CGUIWindow() override;

    bool OnEvent(const SEvent& event) override;
    void draw() override;

    IGUIButton* getCloseButton() const override { return CloseButton; }
    IGUIButton* getMinimizeButton() const override { return MinimizeButton; }
    IGUIButton* getMaximizeButton() const override { return MaximizeButton; }

private:
    // The look every title-bar button shares.
    struct TitleButtonStyle
    {
        s32 width;
        IGUISkin* skin;
        IGUISpriteBank* bank;
        video::SColor symbolColor;
    };

    // A title-bar button from left, held by the tree only.
    IGUIButton* addTitleButton(const TitleButtonStyle& style, s32 left, EGUI_DEFAULT_TEXT toolTip,
                               const wchar_t* plainToolTip, EGUI_DEFAULT_ICON icon, bool visible);
    bool onGUIEvent(const SEvent& event);
    bool onMouseEvent(const SEvent& event);
    // The close button's click: the parent may keep the window.
    bool close();
    void drawCaption(IGUISkin* skin, core::rect<s32> titleBar);

    ElementDrag Drag;
    IGUIButton* CloseButton;
    IGUIButton* MinimizeButton;
    IGUIButton* MaximizeButton;
};

} // namespace gui
} // namespace vuz
