#pragma once

#include "core/SColor.h"
#include "core/vuzArray.h"
#include "gui/IGUISkin.h"
#include "gui/IGUITabControl.h"

namespace vuz {
namespace gui {

class CGUITab;
class IGUIButton;
class IGUIFont;
class IGUISkin;

class CGUITabControl : public IGUITabControl
{
public:
    CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                   bool fillBackground, bool border, s32 id);
    ~CGUITabControl() override;

    bool OnEvent(const SEvent& event) override;
    void updateAbsolutePosition() override;
    // A page leaving the tree leaves the tab list too; the active index stays.
    void removeChild(IGUIElement* child) override;
    void draw() override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    IGUITab* addTab(const wchar_t* caption, s32 id) override;
    s32 getTabCount() const override { return static_cast<s32>(Tabs.size()); }
    IGUITab* getTab(s32 index) const override;
    bool setActiveTab(s32 index) override;
    bool setActiveTab(IGUIElement* tab) override;
    s32 getActiveTab() const override { return ActiveTab; }
    void setTabHeight(s32 height) override;
    s32 getTabHeight() const override { return TabHeight; }
    void setTabVerticalAlignment(EGUI_ALIGNMENT alignment) override;
    EGUI_ALIGNMENT getTabVerticalAlignment() const override { return VerticalAlignment; }
    void setTabExtraWidth(s32 extraWidth) override;
    s32 getTabExtraWidth() const override { return ExtraWidth; }

    // Registers a page that already exists at its number (the count for -1),
    // moving a page found there to the end.
    void addTab(CGUITab* tab);

private:
    IGUISkin* skin() const;
    IGUIFont* font() const;
    IGUIButton* addScrollButton(EGUI_DEFAULT_ICON icon);
    bool rowAtTop() const { return VerticalAlignment == EGUI_ALIGN_UPPER_LEFT; }
    s32 buttonWidth(IGUIFont* font, const CGUITab* tab) const;
    // Whether the buttons from start on pass the right edge, less the
    // reserved width when the scroll buttons are to be allowed for.
    bool needScrollControl(s32 start, bool withScrollButtons);
    // Activates the page whose button holds the point.
    bool selectTab(core::position2d<s32> p);
    void recalculateScrollBar();
    void scrollLeft();
    void scrollRight();
    void drawEdgeLine(s32 left, s32 right, s32 y, video::SColor color);

    // Held by a reference each; an entry can be null.
    core::array<CGUITab*> Tabs;
    s32 ActiveTab;
    bool Border;
    bool FillBackground;
    // The row overflows, or it is scrolled.
    bool ScrollButtonsShown;
    s32 TabHeight;
    EGUI_ALIGNMENT VerticalAlignment;
    // References; null only without an environment.
    IGUIButton* LeftScrollButton;
    IGUIButton* RightScrollButton;
    // Kept free at the row's right end for the scroll buttons.
    s32 ReservedWidth;
    s32 FirstVisibleTab;
    s32 ExtraWidth;
};

} // namespace gui
} // namespace vuz
